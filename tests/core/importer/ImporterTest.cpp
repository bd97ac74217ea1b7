/*
 * Runs whole imports from small made-up collections into a temporary game folder and checks the
 * files, reports, notes and failure texts that result. Each test lays out a collection below
 * dir/copies, calls the fixture's import and looks at the returned Outcome and at the data folder.
 * The fixture points the game parent setting into the temporary folder, answers the question about
 * free space itself and passes each report on, so a test can cancel in the middle of a run.
 * Several tests import more than once, because what an earlier run left in the data folder decides
 * what the next one copies.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <set>

#include "ImportSupport.h"
#include "TestSupport.h"
#include "core/gamedata/GameState.h"
#include "core/importer/Importer.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Strings = std::vector<std::string>;

// The texts below are compared word for word, so a change to the importer's wording has to be made
// here as well.
const std::string noCollection =
    "No Korrath Lumivar Collection was found there. Choose the game's folder (it has a folder called Data inside, "
    "with CONFIG.MEG in it): on a PC with Steam it is in steamapps/common.";
const std::string noTitle =
    "The Lumivar Collection there has neither game's data (Data/KORRATHDATA/EMBERIS or SYLVANE, with "
    "TEXTURES_EM_SRGB.MEG or TEXTURES_SY_SRGB.MEG). Check the copy is complete.";
const std::string cancelled = "The import was cancelled. What was copied is kept; add the game again to finish.";
const std::string alreadyInPlace = "Everything was already in place.";
const std::string emberisVideos = "The lumivar videos for Emberis (MOVIES_EM.MEG) were not there.";
const std::string sylvaneVideos = "The lumivar videos for Sylvane (MOVIES_SY.MEG) were not there.";

// Fractions are compared exactly, which works because the tests expect values a double holds
// exactly, such as 0.75 and 1.0.
struct Report {
    double fraction;
    std::string name;
    bool operator==(const Report&) const = default;
};

// GoogleTest finds this overload by the argument's type and prints a readable report instead of
// raw bytes when a comparison fails.
void PrintTo(const Report& r, std::ostream* out) { *out << r.fraction << " " << r.name; }

struct Outcome {
    std::string failure;  // empty on success
    Strings done;
    Strings notes;
    std::vector<Report> reports;
};

// Paths are relative to the folder, so two trees can be compared directly. A folder that does not
// exist gives an empty set. Empty folders do not show up, while a link to a file is listed like a
// file.
std::set<std::string> filesBelow(const fs::path& folder)
{
    std::set<std::string> files;
    if (fs::exists(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (!entry.is_directory())
                files.insert(entry.path().lexically_relative(folder).string());
    return files;
}

// Gives each test its own temporary tree: collections go below copies, and the game files arrive
// in parent/Game/Data.
class ImporterRun : public testing::Test {
protected:
    ImporterRun() { fs::create_directories(dir / "copies"); }

    // Runs one import and checks that the copies it was given stay untouched.
    Outcome import(const std::vector<fs::path>& folders, std::optional<long long> free = 1'000'000'000'000'000LL,
                   const std::function<void(Importer&, const Report&)>& onReport = {}, bool cancelFirst = false)
    {
        // Taken before the importer exists, so that a write to the copies at any point of the run
        // shows up in the comparison at the end.
        auto before = test::snapshot(dir.path() / "copies");
        Outcome outcome;
        Importer importer(
            [&](std::optional<double> fraction, const std::string& name) {
                // A failed ASSERT returns from this callback alone, so the empty fraction is not
                // dereferenced below while the import itself goes on.
                ASSERT_TRUE(fraction.has_value()) << "every report carries a fraction";
                outcome.reports.push_back({*fraction, name});
                if (onReport)
                    onReport(*importerPointer, outcome.reports.back());
            },
            [free](const fs::path&) { return free; });
        // The progress callback is built before the importer has a name it could use, so it
        // reaches it through this pointer. The pointer has to be set before run, and it is of use
        // only while this call lasts.
        importerPointer = &importer;
        if (cancelFirst)
            importer.cancel();
        try {
            importer.run(folders);
        } catch (const Importer::Failure& failure) {
            // The importer's own text is kept as it is, while any other exception gets a prefix,
            // so that it cannot pass for one of the expected texts.
            outcome.failure = failure.text;
        } catch (const std::exception& error) {
            outcome.failure = std::string("platform: ") + error.what();
        }
        // Read after a failure as well, which lets the failure tests check that nothing was listed
        // as done.
        outcome.done = importer.done();
        outcome.notes = importer.notes();
        EXPECT_EQ(test::snapshot(dir.path() / "copies"), before) << "the user's copy is never written to";
        return outcome;
    }

    Outcome import(std::optional<long long> free = 1'000'000'000'000'000LL) { return import({copy}, free); }

    // Must stay the first member: the setting and the paths below are initialised from it, and as
    // the last one destroyed it outlives the setting.
    TempDir dir;
    test::GameParentSetting setting{dir / "parent"};
    const fs::path copy = dir / "copies/collection";
    const fs::path source = copy / "Data";
    const fs::path data = dir / "parent/Game/Data";
    Importer* importerPointer = nullptr;
};

// One way for an import to fail: the layout function builds the collection, and the other fields
// say how the run is started and what it must leave. targetCreated tells whether the data folder
// exists afterwards, which it does for the cases that fail only after the collection was accepted.
struct FailureCase {
    const char* name;
    std::function<void(const fs::path& copy)> layout;
    std::string failure;
    std::optional<long long> free = 1'000'000'000'000'000LL;
    bool cancelFirst = false;
    bool targetCreated = false;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// Makes the copy's total size exactly texturesSize without writing that much data, since growing a
// file by resizing leaves a hole on file systems that support it.
void shrinkAllButEmberisTextures(const fs::path& copy, long long texturesSize)
{
    for (const auto& entry : fs::recursive_directory_iterator(copy))
        if (entry.is_regular_file())
            fs::resize_file(entry.path(), 0);
    // Has to follow the loop, which would otherwise cut this file back to 0 as well.
    fs::resize_file(copy / "Data/TEXTURES_EM_SRGB.MEG", static_cast<uintmax_t>(texturesSize));
}

class ImporterFailures : public ImporterRun, public testing::WithParamInterface<FailureCase> {};

TEST_P(ImporterFailures, EndWithTheirText)
{
    GetParam().layout(copy);
    Outcome outcome = import({copy}, GetParam().free, {}, GetParam().cancelFirst);
    EXPECT_EQ(outcome.failure, GetParam().failure);
    EXPECT_EQ(outcome.done, Strings{});
    EXPECT_EQ(outcome.notes, Strings{});
    EXPECT_EQ(outcome.reports, std::vector<Report>{});
    // The data folder may exist, depending on the case, but the next check demands that it holds
    // no file.
    EXPECT_EQ(fs::exists(data), GetParam().targetCreated);
    EXPECT_EQ(filesBelow(dir / "parent"), std::set<std::string>{}) << "nothing is copied";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ImporterFailures,
    testing::Values(
        FailureCase{"NoCollection", [](auto& copy) { test::writeFile(copy / "Data/README.TXT"); }, noCollection},
        FailureCase{"SharedFilesMissingInCatalogueOrder",
                    [](auto& copy) {
                        // MUSIC.MEG is removed first, yet the text must name MEGAFILES.XML first,
                        // so the order comes from the importer's list and not from the disk.
                        test::makeCollection(copy);
                        fs::remove(copy / "Data/MUSIC.MEG");
                        fs::remove(copy / "Data/MEGAFILES.XML");
                        // A different letter case does not make a file missing, so this one must
                        // not appear in the text.
                        fs::rename(copy / "Data/SFX2D_EN-US.MEG", copy / "Data/sfx2d_en-us.meg");
                        // A longer name that merely begins with the right one does not count as
                        // MUSIC.MEG, which is still reported.
                        test::writeFile(copy / "Data/MUSIC.MEG.bak");
                    },
                    "These files are missing from the Lumivar Collection there: MEGAFILES.XML, MUSIC.MEG. "
                    "Check the copy is complete (in Steam: Properties, Installed Files, Verify integrity)."},
        FailureCase{"NoTitle", [](auto& copy) { test::makeCollection(copy, {.titles = {}}); }, noTitle},
        FailureCase{"OnlyTitleLacksALandmark",
                    [](auto& copy) {
                        // Only one title is present, so losing one of its files leaves no title at
                        // all, and the text is the same as for a collection without any.
                        test::makeCollection(copy, {.titles = {"SY"}});
                        fs::remove(copy / "Data/KORRATHDATA/SYLVANE/CD1/SYLVANE.MIX");
                    },
                    noTitle},
        FailureCase{"OnlyTitleLacksItsTextures",
                    [](auto& copy) {
                        test::makeCollection(copy, {.titles = {"EM"}});
                        fs::remove(copy / "Data/TEXTURES_EM_SRGB.MEG");
                    },
                    noTitle},
        FailureCase{"NotEnoughRoomWithTheMargin",
                    [](auto& copy) {
                        // 3.2 GB free would hold the 3.0 GB of files, but the importer wants a
                        // margin on top and refuses. The shrunken files add nothing, so the amount
                        // in the text is exactly the textures' size.
                        test::makeCollection(copy, {.titles = {"EM"}});
                        shrinkAllButEmberisTextures(copy, 3'000'000'000LL);
                    },
                    "There is not enough room: 3.0 GB is needed and 3.2 GB is free. Free some space, or choose "
                    "another drive (Maintenance, Keep Game Files On\u2026).",
                    3'200'000'000LL, false, true},
        FailureCase{"CancelledBeforeTheFirstFile", [](auto& copy) { test::makeCollection(copy); }, cancelled,
                    1'000'000'000'000'000LL, true, true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(ImporterRun, NoFolderFindsNoCollection) { EXPECT_EQ(import(std::vector<fs::path>{}).failure, noCollection); }

TEST_F(ImporterRun, FirstFolderWithACollectionDecides)
{
    // The first folder holds no collection and is passed over. The second one settles the matter
    // although the third has the other title; titles are not gathered from several folders. The
    // collection also lies one level below the folder that was given.
    test::writeFile(dir / "copies/empty/README.TXT");
    test::makeCollection(dir / "copies/b/game", {.titles = {"SY"}});
    test::makeCollection(dir / "copies/c/game", {.titles = {"EM"}});
    Outcome outcome = import({dir / "copies/empty", dir / "copies/b", dir / "copies/c"});
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.done, Strings{"Sylvane"});
    EXPECT_FALSE(fs::exists(data / "TEXTURES_EM_SRGB.MEG"));
}

TEST_F(ImporterRun, CopiesInPlanOrderAndReportsEveryChunk)
{
    test::makeCollection(copy);
    Outcome outcome = import();
    ASSERT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.done, (Strings{"Emberis", "Sylvane"}));
    EXPECT_EQ(outcome.notes, Strings{});
    Strings names;
    for (const Report& report : outcome.reports)
        names.push_back(report.name);
    // An ASSERT, because the iterator ranges below rely on 18 names: ten shared files, then
    // textures, videos and two classic files for each of the two titles.
    ASSERT_EQ(names.size(), 18u);
    const Strings shared{"MEGAFILES.XML",   "CONFIG.MEG", "TEXTURES_SRGB.MEG",         "TEXTURES_COMMON_SRGB.MEG",
                         "SFX2D_EN-US.MEG", "MUSIC.MEG",  "TEXTURES_PATCHES_SRGB.MEG", "SFX2D_ALL.MEG",
                         "SFX3D.MEG",       "MOVIES.MEG", "TEXTURES_EM_SRGB.MEG",      "MOVIES_EM.MEG"};
    EXPECT_EQ(Strings(names.begin(), names.begin() + 12), shared);
    // The two classic files are compared as a set because their order follows the folder listing,
    // which differs between file systems.
    EXPECT_EQ(std::set<std::string>(names.begin() + 12, names.begin() + 14),
              (std::set<std::string>{"TARVEK.MIX", "GENERAL.MIX"}));
    EXPECT_EQ(Strings(names.begin() + 14, names.begin() + 16), (Strings{"TEXTURES_SY_SRGB.MEG", "MOVIES_SY.MEG"}));
    EXPECT_EQ(std::set<std::string>(names.begin() + 16, names.end()),
              (std::set<std::string>{"MAIN.MIX", "SYLVANE.MIX"}));
    // Exactly 1.0, so the planned total and the bytes reported along the way have to agree to the
    // last byte.
    EXPECT_EQ(outcome.reports.back().fraction, 1.0);
    EXPECT_EQ(test::snapshot(data.parent_path() / "Data").size(), test::snapshot(source).size());
    EXPECT_EQ(GameState::current().anyReady(), true);
}

TEST_F(ImporterRun, FractionsCountTheBytesOfThisRun)
{
    test::makeCollection(copy);
    ASSERT_EQ(import().failure, "");
    // Both files get a size different from the installed one, since a file of equal size would
    // count as in place. The run then has 30 + 10 = 40 bytes to copy, and the first report stands
    // at 30 / 40 = 0.75.
    test::writeFile(source / "CONFIG.MEG", std::string(30, 'c'));
    test::writeFile(source / "MOVIES_SY.MEG", std::string(10, 'm'));
    // The bytes of this run are known from its first report on.
    std::vector<long long> planned;
    Outcome outcome = import({copy}, 1'000'000'000'000'000LL,
                             [&](Importer& importer, const Report&) { planned.push_back(importer.plannedBytes()); });
    EXPECT_EQ(outcome.reports, (std::vector<Report>{{0.75, "CONFIG.MEG"}, {1.0, "MOVIES_SY.MEG"}}));
    // The total is already 40 at the first report; it does not grow as files are reached, and
    // files already in place are not part of it.
    EXPECT_EQ(planned, (std::vector<long long>{40, 40}));
    EXPECT_EQ(test::readFile(data / "MOVIES_SY.MEG"), std::string(10, 'm'));
}

TEST_F(ImporterRun, SecondRunFindsEverythingInPlace)
{
    test::makeCollection(copy, {.movies = false});
    Outcome first = import();
    EXPECT_EQ(first.notes, (Strings{emberisVideos, sylvaneVideos}));
    auto installed = test::snapshot(data);
    // No free space figure is given this time, and with nothing left to copy none is needed.
    Outcome second = import(std::nullopt);
    EXPECT_EQ(second.failure, "");
    EXPECT_EQ(second.done, (Strings{"Emberis", "Sylvane"}));
    // The notes on absent videos are not repeated: a run that copies nothing gives this single
    // note.
    EXPECT_EQ(second.notes, Strings{alreadyInPlace});
    EXPECT_EQ(second.reports, std::vector<Report>{});
    EXPECT_EQ(test::snapshot(data), installed);
}

// A killed run leaves its side files beside their destinations and its
// mark, and an older one a folder of them: the next run removes them in
// every folder, also when nothing is left to copy or when sizes cannot be
// trusted.
TEST_F(ImporterRun, TheNextRunRemovesTheSideFilesAKilledRunLeft)
{
    struct Case {
        const char* what;
        bool complete;  // every game file already in place
        bool downloadLeftUnfinished;
        bool olderRun;  // which kept its side files in a folder of their own
        Strings notes;
    } cases[] = {
        {"the copy complete", true, false, false, {alreadyInPlace}},
        {"a file still to copy", false, false, false, {}},
        {"sizes not trusted", true, true, false, {}},
        {"an older run's side folder", true, false, true, {alreadyInPlace}},
    };
    test::makeCollection(copy);
    for (const Case& c : cases) {
        // Takes away the whole Game folder, and with it the .DepotDownloader folder an earlier
        // case may have left beside Data, so that each case starts from a fresh import.
        fs::remove_all(data.parent_path());
        ASSERT_EQ(import().failure, "") << c.what;
        if (!c.complete)
            fs::remove(data / "MUSIC.MEG");
        // Also in a folder that this run puts nothing in.
        for (const char* leftover : {".importing-3", "KORRATHDATA/EMBERIS/CD1/.importing-12",
                                     "KORRATHDATA/SYLVANE/CD1/.importing-0", "KORRATHDATA/MODS/.importing-9"})
            test::writeFile(data / leftover, "part of a copy");
        // The name .importing stands for a folder in an older run and for an empty file, the mark,
        // in a newer one. One path cannot be both, hence the two branches.
        if (c.olderRun) {
            test::writeFile(data / ".importing/0", "part of a copy");
            test::writeFile(data / ".importing/7", "part of a copy");
        } else {
            test::writeFile(data / ".importing", "");  // the killed run's mark
        }
        // This folder beside Data makes the importer distrust equal sizes. The files are then
        // copied again, which is why this case expects no note about everything being in place.
        if (c.downloadLeftUnfinished)
            fs::create_directories(data.parent_path() / ".DepotDownloader");
        Outcome outcome = import();
        EXPECT_EQ(outcome.failure, "") << c.what;
        EXPECT_EQ(outcome.notes, c.notes) << c.what;
        EXPECT_EQ(test::sideFilesBelow(data), Strings{}) << c.what;
        // Being equal to the source shows two things: the clean-up took no game file with it, and
        // the mark is gone too, as it would be listed here like any other file.
        EXPECT_EQ(filesBelow(data), filesBelow(source)) << c.what;
    }
}

// The mark tells the next run, after a kill, to look for side files: it is
// there while any copy may be under way and gone once the run has ended.
TEST_F(ImporterRun, TheDataFolderIsMarkedWhileCopiesAreUnderWay)
{
    test::makeCollection(copy);
    // The second round cancels at the first report, because the mark has to go after a cancelled
    // run just as after a completed one.
    for (const bool cancelling : {false, true}) {
        fs::remove_all(data.parent_path());
        std::vector<bool> marked;
        Outcome outcome = import({copy}, 1'000'000'000'000'000LL, [&](Importer& importer, const Report&) {
            marked.push_back(fs::exists(data / ".importing"));
            if (cancelling)
                importer.cancel();
        });
        EXPECT_EQ(outcome.failure, cancelling ? cancelled : "") << cancelling;
        // Without a single report the count below would be 0 for want of anything to count, and
        // the test would pass without having looked.
        EXPECT_FALSE(marked.empty()) << cancelling;
        EXPECT_EQ(std::count(marked.begin(), marked.end(), false), 0) << cancelling;
        EXPECT_EQ(test::sideFilesBelow(data), Strings{}) << cancelling;
    }
}

// A source so named could be taken for a side file, and the side file of
// another copy could overwrite it on the way.
TEST_F(ImporterRun, ASourceNamedAsASideFileIsNotCopied)
{
    test::makeCollection(copy);
    // The names cover a plain number, capital letters, a folder called .importing with an ordinary
    // file inside, and a suffix that would otherwise qualify the file as one of Sylvane's MIX
    // files.
    const Strings named{"KORRATHDATA/EMBERIS/CD1/.importing-15", "KORRATHDATA/EMBERIS/.IMPORTING-1",
                        "KORRATHDATA/EMBERIS/.importing/MAP.MIX", "KORRATHDATA/SYLVANE/CD1/.importing-2.mix"};
    for (const std::string& name : named)
        test::writeFile(source / name, "not a game file");
    Outcome outcome = import();
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.done, (Strings{"Emberis", "Sylvane"}));
    // The source still holds the four odd files, as an import leaves it untouched, so they are
    // taken out of the expectation by name.
    std::set<std::string> expected = filesBelow(source);
    for (const std::string& name : named)
        expected.erase(name);
    EXPECT_EQ(filesBelow(data), expected);
    EXPECT_EQ(test::sideFilesBelow(data), Strings{});
}

TEST_F(ImporterRun, UnreadableFreeSpacePassesTheTest)
{
    test::makeCollection(copy, {.titles = {"EM"}});
    // When the free space cannot be determined, the import goes ahead instead of reporting a lack
    // of room.
    EXPECT_EQ(import(std::nullopt).failure, "");
}

TEST_F(ImporterRun, SameSizeDestinationIsInPlaceUnlessADownloadWasLeftUnfinished)
{
    test::makeCollection(copy, {.titles = {"EM"}});
    ASSERT_EQ(import().failure, "");
    // Same length as the real file but different content, so a comparison of sizes cannot tell the
    // two apart.
    const std::string garbage(test::readFile(source / "MUSIC.MEG").size(), '\0');
    test::writeFile(data / "MUSIC.MEG", garbage);
    EXPECT_EQ(import().notes, Strings{alreadyInPlace});
    EXPECT_EQ(test::readFile(data / "MUSIC.MEG"), garbage) << "sizes alone decide";

    // With this sign of an unfinished download, equal size no longer counts as in place, and the
    // garbage is replaced by the source's content.
    fs::create_directories(data.parent_path() / ".DepotDownloader");
    Outcome outcome = import();
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.notes, Strings{});
    EXPECT_EQ(test::readFile(data / "MUSIC.MEG"), test::readFile(source / "MUSIC.MEG"));
}

TEST_F(ImporterRun, VideosNoteOnlyWhenTheGameFilesLackThem)
{
    test::makeCollection(copy, {.titles = {"EM", "SY"}, .movies = false});
    // The copy has neither title's videos, but Sylvane's are already among the game files. What
    // counts is the state after the import, so only Emberis gets a note.
    test::writeFile(data / "MOVIES_SY.MEG", "from an earlier import");
    Outcome outcome = import();
    EXPECT_EQ(outcome.done, (Strings{"Emberis", "Sylvane"}));
    EXPECT_EQ(outcome.notes, Strings{emberisVideos});
}

TEST_F(ImporterRun, FirstTitleKeepsItsWholeClassicFolderInTheCopysLetterCase)
{
    test::makeCollection(copy, {.titles = {}});
    test::writeFile(source / "textures_em_srgb.meg", "t");
    // Folder and file names differ in case from what the importer looks for. The names it knows
    // arrive in capitals, as KORRATHDATA/EMBERIS and TEXTURES_EM_SRGB.MEG, while everything below
    // the title's folder keeps the spelling of the copy.
    const fs::path classic = source / "korrathdata/Emberis";
    for (const char* file : {"cd1/tarvek.mix", "cd1/General.Mix", "movies/.hidden.vqa", "deep/a/b/level.dat"})
        test::writeFile(classic / file, file);
    // The link points at a regular file, so filesBelow would list it if it had been carried over;
    // its absence from the expected set shows that links are left out.
    fs::create_symlink(classic / "cd1/tarvek.mix", classic / "cd1/link.mix");
    Outcome outcome = import();
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.done, Strings{"Emberis"});
    EXPECT_EQ(filesBelow(data / "KORRATHDATA/EMBERIS"),
              (std::set<std::string>{"cd1/tarvek.mix", "cd1/General.Mix", "movies/.hidden.vqa", "deep/a/b/level.dat"}));
    EXPECT_EQ(test::readFile(data / "TEXTURES_EM_SRGB.MEG"), "t");
    EXPECT_EQ(GameState::current().installed, std::set<std::string>{"EM"}) << "ready on a case-sensitive disk too";
}

TEST_F(ImporterRun, FirstTitleCopiesItsClassicFilesDepthFirstInListingOrder)
{
    test::makeCollection(copy, {.titles = {}});
    test::writeFile(source / "TEXTURES_EM_SRGB.MEG", "t");
    const fs::path classic = source / "KORRATHDATA/EMBERIS";
    // Files and folders are mixed on several levels. After B/D/F/G.MIX the walk has to climb back
    // and finish what remains of B, so an order that took all files before the folders, or level
    // by level, would differ.
    for (const char* file : {"CD1/TARVEK.MIX", "CD1/GENERAL.MIX", "A.MIX", "B/C.MIX", "B/D/E.MIX", "B/D/F/G.MIX",
                             "B/H.MIX", "I/J.MIX", "K.MIX"})
        test::writeFile(classic / file, file);
    // The expected order is read from the disk at run time, because the order of a folder listing
    // is up to the file system.
    Strings walked;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(classic))
        if (entry.is_regular_file())
            walked.push_back(entry.path().filename().string());
    Outcome outcome = import();
    ASSERT_EQ(outcome.failure, "");
    Strings copied;
    for (const Report& report : outcome.reports)
        copied.push_back(report.name);
    // Keeps the subtraction below within range, and shows that other files were reported besides
    // the nine classic ones.
    ASSERT_GT(copied.size(), walked.size());
    EXPECT_EQ(Strings(copied.end() - static_cast<long>(walked.size()), copied.end()), walked)
        << "the classic files come last, one chunk each, in the order the platform's walker meets them";
}

TEST_F(ImporterRun, SecondTitleTakesTheMixAndIniFilesOfItsParts)
{
    test::makeCollection(copy, {.titles = {}});
    test::writeFile(source / "TEXTURES_SY_SRGB.MEG", "t");
    const fs::path classic = source / "KORRATHDATA/SYLVANE";
    // Each file holds its own relative path as content. Taken are the files directly inside a
    // part's folder that end in .mix or .ini in any letter case, hidden ones included. Left out
    // are readme.txt, notes.mix.txt, the file one level deeper in sub and the folder extra.
    for (const char* file : {"cd1/main.mix", "cd1/Sylvane.MIX", "cd1/.hidden.ini", "cd1/readme.txt", "cd1/sub/deep.mix",
                             "Rivenhold/Map.Ini", "community/notes.mix.txt", "extra/other.mix"})
        test::writeFile(classic / file, file);
    Outcome outcome = import();
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.done, Strings{"Sylvane"});
    EXPECT_EQ(outcome.notes, Strings{sylvaneVideos});
    // Unlike the first title's files, these arrive with folder and file names in capitals.
    EXPECT_EQ(filesBelow(data / "KORRATHDATA/SYLVANE"),
              (std::set<std::string>{"CD1/MAIN.MIX", "CD1/SYLVANE.MIX", "CD1/.HIDDEN.INI", "RIVENHOLD/MAP.INI"}));
    // The content still reads cd1/main.mix: the name was changed on the way and the bytes were
    // not.
    EXPECT_EQ(test::readFile(data / "KORRATHDATA/SYLVANE/CD1/MAIN.MIX"), "cd1/main.mix");
}

TEST_F(ImporterRun, CancellingDuringAFileKeepsTheCompletedOnes)
{
    test::makeCollection(copy, {.titles = {"EM"}});
    // 16,777,217 bytes make three chunks, so a cancellation at the first report comes while most
    // of the file is still to be read.
    test::writeSizedFile(source / "TEXTURES_EM_SRGB.MEG", 2 * 8'388'608 + 1);
    // Three bytes differ from the source's size, so the file is due for copying and there is older
    // content that a cancelled copy must not damage.
    test::writeFile(data / "TEXTURES_EM_SRGB.MEG", "old");
    Outcome outcome = import({copy}, 1'000'000'000'000'000LL, [](Importer& importer, const Report& report) {
        if (report.name == "TEXTURES_EM_SRGB.MEG")
            importer.cancel();
    });
    EXPECT_EQ(outcome.failure, cancelled);
    EXPECT_EQ(outcome.reports.back().name, "TEXTURES_EM_SRGB.MEG") << "no chunk after the cancellation";
    // The files before the textures in the plan are complete and stay. MOVIES_EM.MEG and the
    // classic files come after them and were never started.
    EXPECT_EQ(filesBelow(data),
              (std::set<std::string>{"MEGAFILES.XML", "CONFIG.MEG", "TEXTURES_SRGB.MEG", "TEXTURES_COMMON_SRGB.MEG",
                                     "SFX2D_EN-US.MEG", "MUSIC.MEG", "TEXTURES_PATCHES_SRGB.MEG", "SFX2D_ALL.MEG",
                                     "SFX3D.MEG", "MOVIES.MEG", "TEXTURES_EM_SRGB.MEG"}));
    EXPECT_EQ(test::readFile(data / "CONFIG.MEG"), "CONFIG.MEG");
    EXPECT_EQ(test::readFile(data / "TEXTURES_EM_SRGB.MEG"), "old");
}

}  // namespace
}  // namespace korv
