#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <functional>

#include "ImportSupport.h"
#include "TestSupport.h"
#include "core/finder/CopyFinder.h"
#include "core/system/UpperCase.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;

std::vector<std::string> keys(const std::vector<const Title*>& titles)
{
    std::vector<std::string> out;
    for (const Title* title : titles)
        out.push_back(title->key);
    return out;
}

std::string lowerCased(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A copy of Sylvane written by a program that stores names in lower case;
// only the signature the root test needs keeps its letter case.
void makeLowerCaseCopy(const fs::path& root)
{
    writeFile(root / "Data/CONFIG.MEG");
    for (const std::string& name : GameFiles::required())
        if (name != "CONFIG.MEG")
            writeFile(root / "Data" / lowerCased(name));
    const Title& title = *GameFiles::title("SY");
    writeFile(root / "Data" / lowerCased(title.textures));
    for (const std::string& landmark : title.landmarks)
        writeFile(root / "Data" / lowerCased(title.classicFolder + "/" + landmark));
}

// A home and a machine with copies where they usually are, and folders
// that look like copies and are not.
struct Machine {
    TempDir dir;
    fs::path home = dir / "home/ana";
    fs::path media = dir / "media/ana";
    fs::path steam = home / ".local/share/Steam";
    fs::path library = dir / "games/SteamLibrary";  // a second library, outside the home
    fs::path steamCopy = library / "steamapps/common/Korrath Lumivar Collection";
    fs::path wineCopy = home / ".wine/drive_c/Program Files (x86)/Halvard/Korrath Lumivar";
    fs::path driveCopy = media / "Backup/Games/PC/Korrath";  // three levels below the drive
    fs::path ownGame = media / "Backup/Game";

    Machine()
    {
        fs::create_directories(home / ".steam");
        fs::create_directories(steam / "steamapps/common/Unrelated Game/bin");
        fs::create_directory_symlink(steam, home / ".steam/steam");
        writeFile(steam / "steamapps/libraryfolders.vdf", "\"libraryfolders\"\n{\n"
                                                          "\t\"0\" { \"path\" \"" +
                                                              steam.string() +
                                                              "\" }\n"
                                                              "\t\"1\" { \"path\" \"" +
                                                              library.string() +
                                                              "\" }\n"
                                                              "\t\"2\" { \"path\" \"" +
                                                              (dir / "gone/SteamLibrary").string() +
                                                              "\" }\n"
                                                              "}\n");
        test::makeCollection(steamCopy);
        makeLowerCaseCopy(wineCopy);
        test::makeCollection(driveCopy, {.titles = {"EM"}});
        test::makeCollection(ownGame);
        // Decoys: a Data folder of other files, a copy behind a link, a
        // copy in a hidden folder, a copy four levels down.
        writeFile(media / "Stick/Data/readme.txt", "not a game");
        writeFile(media / "Stick/Old/Data/CONFIG.INI");
        test::makeCollection(dir / "elsewhere/Korrath");
        fs::create_directories(media / "Links");
        fs::create_directory_symlink(dir / "elsewhere", media / "Links/elsewhere");
        test::makeCollection(media / "Stick/.trash/Korrath");
        test::makeCollection(media / "Stick/a/b/c/Korrath");
        // The same library once more, by another name.
        fs::create_directory_symlink(library / "steamapps/common", media / "Library");
    }

    CopyFinder::Setting setting() const
    {
        return {.home = home, .driveFolders = {media, dir / "run/media/ana"}, .ownGameFolder = ownGame};
    }
};

TEST(CopyFinder, FindsEachRealCopyOnce)
{
    Machine machine;
    const std::vector<FoundCopy> copies = CopyFinder(machine.setting()).find();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].root, fs::canonical(machine.steamCopy));
    EXPECT_EQ(keys(copies[0].titles), (std::vector<std::string>{"EM", "SY"}));
    EXPECT_EQ(copies[1].root, fs::canonical(machine.wineCopy));
    EXPECT_EQ(keys(copies[1].titles), (std::vector<std::string>{"SY"}));
    EXPECT_EQ(copies[2].root, fs::canonical(machine.driveCopy));
    EXPECT_EQ(keys(copies[2].titles), (std::vector<std::string>{"EM"}));
    for (const FoundCopy& copy : copies)
        EXPECT_EQ(copy.missingFiles, std::vector<std::string>{}) << copy.root;
}

TEST(CopyFinder, ReportsTheSharedFilesACopyLacks)
{
    TempDir dir;
    test::makeCollection(dir / "media/Drive/Korrath", {.sharedFiles = std::vector<std::string>{"CONFIG.MEG"}});
    const std::vector<FoundCopy> copies = CopyFinder({.home = dir / "home", .driveFolders = {dir / "media"}}).find();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].missingFiles,
              (std::vector<std::string>{"MEGAFILES.XML", "TEXTURES_SRGB.MEG", "TEXTURES_COMMON_SRGB.MEG",
                                        "SFX2D_EN-US.MEG", "MUSIC.MEG"}));
}

TEST(CopyFinder, PrefixesOfEveryKindAreSearched)
{
    TempDir dir;
    const fs::path home = dir / "home";
    const fs::path copies[] = {
        home / ".cxoffice/Games/drive_c/Program Files/Korrath",
        home / ".local/share/bottles/bottles/Halvard/drive_c/Program Files (x86)/Korrath",
        home / ".var/app/com.usebottles.bottles/data/bottles/bottles/Store/drive_c/Program Files/Korrath",
        home / ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/Korrath",
    };
    for (const fs::path& copy : copies)
        test::makeCollection(copy);
    std::vector<fs::path> found;
    const fs::path real = fs::canonical(home);
    for (const FoundCopy& copy : CopyFinder({.home = home}).find())
        found.push_back(copy.root);
    std::vector<fs::path> expected;
    for (int i : {3, 0, 1, 2})
        expected.push_back(real / copies[i].lexically_relative(home));
    EXPECT_EQ(found, expected);
}

// Many folders go on a memory disk of their own: on a real disk, making and
// removing them takes longer than the searches they are made for.
TEST(CopyFinder, OneHugeFolderDoesNotHideACopyElsewhere)
{
    TempDir dir;
    const fs::path drives = dir / "media";
    test::PrivateTmpfs disk(drives, "256m");
    test::makeFolders(drives / "A-huge", CopyFinder::folderLimit + 100);
    test::makeCollection(drives / "B-later/Korrath");
    const std::vector<FoundCopy> copies = CopyFinder({.home = dir / "home", .driveFolders = {drives}}).find();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].root, fs::canonical(drives / "B-later/Korrath"));
}

// A clock that moves on by one millisecond each time it is read.
struct SteppingClock {
    std::shared_ptr<int> readings = std::make_shared<int>(0);
    std::chrono::milliseconds step;

    std::chrono::steady_clock::time_point operator()() const
    {
        return std::chrono::steady_clock::time_point{} + step * (*readings)++;
    }
};

TEST(CopyFinder, AHomeOfManyFoldersEndsWithinTheBudget)
{
    TempDir dir;
    const fs::path drives = dir / "media";
    test::PrivateTmpfs disk(drives, "1g");
    // Ten drives of 10,000 folders each: a copy on the first and on the last.
    for (int drive = 0; drive < 10; ++drive)
        test::makeFolders(drives / ("drive" + std::to_string(drive)), 10'000);
    test::makeCollection(drives / "drive0/Korrath");
    test::makeCollection(drives / "drive9/Korrath");
    const CopyFinder::Setting setting{.home = dir / "home", .driveFolders = {drives}};

    const SteppingClock stepping{.step = std::chrono::milliseconds(1)};
    const std::vector<FoundCopy> inTime = CopyFinder(setting, stepping).find();
    ASSERT_EQ(inTime.size(), 1u);
    EXPECT_EQ(inTime[0].root, fs::canonical(drives / "drive0/Korrath"));
    // One reading sets the deadline; the search stops at the first reading past it.
    EXPECT_LE(*stepping.readings, CopyFinder::budget.count() + 2);

    const SteppingClock frozen{.step = std::chrono::milliseconds(0)};
    EXPECT_EQ(CopyFinder(setting, frozen).find().size(), 2u) << "with time to spare, both copies are found";
    EXPECT_GT(*frozen.readings, 80'000) << "the clock is read as the search goes";
}

// Steam's list of libraries as a hostile environment leaves it: the search
// still ends within its budget, reads no more of the list than a real one
// needs, and finds the copies it has time for.
struct HostileList {
    const char* name;
    std::function<void(const fs::path& list, const fs::path& otherLibrary)> make;
    std::vector<std::string> found;  // below the machine's folder
};

std::string libraryEntry(int number, const fs::path& library)
{
    return "\"" + std::to_string(number) + "\" { \"path\" \"" + library.string() + "\" }\n";
}

TEST(CopyFinder, HostileLibraryListsEndWithinBounds)
{
    const std::string own = "home/.local/share/Steam/steamapps/common/Korrath";
    const std::string drive = "media/Drive/Korrath";
    const HostileList cases[] = {
        {"fifo", [](const fs::path& list, const fs::path&) { ASSERT_EQ(mkfifo(list.c_str(), 0600), 0); }, {own, drive}},
        {"link to /dev/zero",
         [](const fs::path& list, const fs::path&) { fs::create_symlink("/dev/zero", list); },
         {own, drive}},
        {"huge file, a library past its first MiB",
         [](const fs::path& list, const fs::path& other) {
             std::string text = "\"libraryfolders\" {\n";
             text.resize(CopyFinder::fileLimit, ' ');
             writeFile(list, text + libraryEntry(1, other) + "}\n");
             fs::resize_file(list, 600'000'000);  // sparse: no disk taken
         },
         {own, drive}},
        {"300,000 libraries",
         [](const fs::path& list, const fs::path& other) {
             std::string text = "\"libraryfolders\" {\n";
             for (int number = 0; number < 300'000; ++number)
                 text += libraryEntry(number, other / std::to_string(number));
             writeFile(list, text + "}\n");
         },
         {}},  // listing them is work enough to use up the budget
    };
    for (const HostileList& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path steam = dir / "home/.local/share/Steam";
        fs::create_directories(steam / "steamapps");
        test::makeCollection(dir / own);
        test::makeCollection(dir / drive);
        test::makeCollection(dir / "other/steamapps/common/Korrath");
        c.make(steam / "steamapps/libraryfolders.vdf", dir / "other");

        const SteppingClock stepping{.step = std::chrono::milliseconds(1)};
        std::vector<fs::path> found;
        for (const FoundCopy& copy :
             CopyFinder({.home = dir / "home", .driveFolders = {dir / "media"}}, stepping).find())
            found.push_back(copy.root);
        std::vector<fs::path> expected;
        for (const std::string& copy : c.found)
            expected.push_back(fs::canonical(dir / copy));
        EXPECT_EQ(found, expected);
        EXPECT_LE(*stepping.readings, CopyFinder::budget.count() + 1);
    }
}

TEST(CopyFinder, NothingWhereNothingIs)
{
    TempDir dir;
    fs::create_directories(dir / "home");
    EXPECT_EQ(CopyFinder({.home = dir / "home", .driveFolders = {dir / "media/ana"}}).find(), std::vector<FoundCopy>{});
}

}  // namespace
}  // namespace korv
