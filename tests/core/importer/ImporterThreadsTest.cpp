// The window's flow runs the import on a worker thread and cancels it from
// the main thread, and the import copies runs of small files on workers of
// its own; run under ThreadSanitizer with the "threads" label.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <chrono>
#include <future>
#include <set>
#include <thread>

#include "ImportSupport.h"
#include "TestSupport.h"
#include "core/importer/CopyAhead.h"
#include "core/importer/FileDelivery.h"
#include "core/importer/ImportPlan.h"
#include "core/importer/Importer.h"
#include "core/importer/SideFiles.h"

namespace korv {
namespace {

namespace fs = std::filesystem;

// An import of the copy on a worker thread that holds on after its first
// chunk until the test lets it go; failure holds its failure text.
class PausedImport {
public:
    explicit PausedImport(const fs::path& copy)
        : importer_([this](std::optional<double>, const std::string&) {
              if (std::exchange(reported_, true))
                  return;
              firstReport_.set_value();
              released_.get_future().wait();
          }),
          worker_([this, copy] {
              try {
                  importer_.run({copy});
              } catch (const Importer::Failure& error) {
                  failure = error.text;
              }
          })
    {
        firstReport_.get_future().wait();
    }
    // Lets the import go on and waits for its end.
    void finish()
    {
        released_.set_value();
        worker_.join();
    }
    Importer& importer() { return importer_; }

    std::string failure;

private:
    std::promise<void> firstReport_, released_;
    bool reported_ = false;
    Importer importer_;
    std::thread worker_;
};

struct ThreadsSetup {
    ThreadsSetup()
    {
        test::makeCollection(copy, {.titles = {"EM"}});
        test::writeSizedFile(copy / "Data/MEGAFILES.XML", 3 * 8'388'608LL);
    }
    test::TempDir dir;
    test::GameParentSetting setting{dir / "parent"};
    fs::path copy = dir / "copy";
};

TEST(ImporterThreads, CancelFromAnotherThreadStopsTheRun)
{
    ThreadsSetup setup;
    PausedImport import(setup.copy);
    import.importer().cancel();
    import.finish();
    EXPECT_EQ(import.failure, "The import was cancelled. What was copied is kept; add the game again to finish.");
    EXPECT_FALSE(fs::exists(setup.dir / "parent/Game/Data/MEGAFILES.XML"));
    EXPECT_EQ(test::sideFilesBelow(setup.dir / "parent/Game/Data"), std::vector<std::string>{})
        << "no side file is left";
}

// The window imports on a worker thread while another import of the same
// game files starts: the second is refused and the first goes on.
TEST(ImporterThreads, ASecondImportWhileOneCopiesIsRefused)
{
    ThreadsSetup setup;
    PausedImport first(setup.copy);
    Importer second([](std::optional<double>, const std::string&) {});
    std::string failure;
    try {
        second.run({setup.copy});
    } catch (const Importer::Failure& error) {
        failure = error.text;
    }
    first.finish();
    EXPECT_EQ(failure,
              "The game files are being changed by another run of Korrath Lumivar for Mac. Try again when it has "
              "finished.");
    EXPECT_EQ(first.failure, "");
    EXPECT_EQ(first.importer().done(), std::vector<std::string>{"Emberis"});
    EXPECT_EQ(test::readFile(setup.dir / "parent/Game/Data/MEGAFILES.XML"),
              test::readFile(setup.copy / "Data/MEGAFILES.XML"));
}

// A collection with a long run of small classic files, each of its own content.
struct SmallFilesSetup {
    SmallFilesSetup()
    {
        test::makeCollection(copy, {.titles = {"EM"}});
        for (int i = 0; i < fileCount; ++i)
            test::writeSizedFile(classic / ("MAP" + std::to_string(i) + ".INI"), 1 + i * 97 % 5000,
                                 static_cast<char>('a' + i % 26));
    }
    // The file names in plan order, as the import reports them.
    std::vector<std::string> plannedNames() const
    {
        std::vector<std::string> names;
        for (const CopyItem& item : planImport(copy / "Data", data, {}).items)
            names.push_back(fs::path(item.source).filename().string());
        return names;
    }
    std::set<std::string> filesBelowData() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(data))
            if (entry.is_regular_file())
                names.insert(entry.path().filename().string());
        return names;
    }

    static constexpr int fileCount = 400;
    test::TempDir dir;
    test::GameParentSetting setting{dir / "parent"};
    fs::path copy = dir / "copy";
    fs::path classic = copy / "Data/KORRATHDATA/EMBERIS/CD1";
    fs::path data = dir / "parent/Game/Data";
};

struct RunOutcome {
    std::vector<std::string> names;  // of the reports, in order
    std::vector<double> fractions;
    std::string failure;
};

// Runs an import; onReport is called with every report's name.
RunOutcome runImport(const fs::path& copy, const std::function<void(Importer&, const std::string&)>& onReport = {})
{
    RunOutcome outcome;
    Importer* running = nullptr;
    Importer importer([&](std::optional<double> fraction, const std::string& name) {
        outcome.names.push_back(name);
        outcome.fractions.push_back(fraction.value_or(-1));
        if (onReport)
            onReport(*running, name);
    });
    running = &importer;
    try {
        importer.run({copy});
    } catch (const Importer::Failure& failure) {
        outcome.failure = failure.text;
    }
    return outcome;
}

TEST(ImporterThreads, SmallFilesAreReportedInPlanOrderAndCopiedByteForByte)
{
    SmallFilesSetup setup;
    const std::vector<std::string> planned = setup.plannedNames();
    RunOutcome outcome = runImport(setup.copy);
    ASSERT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.names, planned);
    EXPECT_TRUE(std::is_sorted(outcome.fractions.begin(), outcome.fractions.end()));
    EXPECT_EQ(outcome.fractions.back(), 1.0);
    for (int i = 0; i < SmallFilesSetup::fileCount; i += 37) {
        const std::string name = "KORRATHDATA/EMBERIS/CD1/MAP" + std::to_string(i) + ".INI";
        EXPECT_EQ(test::readFile(setup.data / name), test::readFile(setup.copy / "Data" / name)) << name;
    }
    EXPECT_EQ(test::snapshot(setup.data).size(), test::snapshot(setup.copy / "Data").size());
    EXPECT_EQ(test::sideFilesBelow(setup.data), std::vector<std::string>{});
}

// A repeat probes the destinations on several threads, each over a run of
// the plan: it copies exactly the files missing or of another size,
// wherever they fall in the plan.
TEST(ImporterThreads, ARepeatCopiesOnlyWhatIsNotInPlace)
{
    SmallFilesSetup setup;
    for (int i = SmallFilesSetup::fileCount; i < 1600; ++i)
        test::writeFile(setup.classic / ("MAP" + std::to_string(i) + ".INI"), std::to_string(i));
    ASSERT_EQ(runImport(setup.copy).failure, "");
    std::vector<std::string> maps;
    for (const std::string& name : setup.plannedNames())
        if (name.starts_with("MAP"))
            maps.push_back(name);
    ASSERT_EQ(maps.size(), 1600u);
    std::vector<std::string> changed;
    for (const std::size_t at : {0u, 1u, 399u, 400u, 800u, 801u, 1203u, 1599u}) {
        const fs::path destination = setup.data / "KORRATHDATA/EMBERIS/CD1" / maps[at];
        if (changed.size() % 2 == 0)
            fs::remove(destination);
        else
            test::writeFile(destination, test::readFile(destination) + "longer");
        changed.push_back(maps[at]);
    }
    RunOutcome repeat = runImport(setup.copy);
    ASSERT_EQ(repeat.failure, "");
    EXPECT_EQ(repeat.names, changed);
    for (const std::string& name : changed)
        EXPECT_EQ(test::readFile(setup.data / "KORRATHDATA/EMBERIS/CD1" / name), test::readFile(setup.classic / name))
            << name;
}

// What was reported is in place, nothing after it is, and no side file is left.
void expectKeptUpTo(const SmallFilesSetup& setup, const std::vector<std::string>& kept)
{
    EXPECT_EQ(setup.filesBelowData(), std::set<std::string>(kept.begin(), kept.end()));
    EXPECT_EQ(test::sideFilesBelow(setup.data), std::vector<std::string>{}) << "no side file is left";
}

TEST(ImporterThreads, CancellingInARunOfSmallFilesKeepsWhatWasReported)
{
    for (const std::size_t at : {12u, 100u, 300u}) {
        SmallFilesSetup setup;
        const std::vector<std::string> planned = setup.plannedNames();
        RunOutcome outcome =
            runImport(setup.copy, [&, reports = std::size_t{0}](Importer& importer, const std::string&) mutable {
                if (++reports == at)
                    importer.cancel();
            });
        EXPECT_EQ(outcome.failure, "The import was cancelled. What was copied is kept; add the game again to finish.");
        EXPECT_EQ(outcome.names, std::vector<std::string>(planned.begin(), planned.begin() + at))
            << "no report after the cancellation";
        expectKeptUpTo(setup, outcome.names);
    }
}

// The shared files start the run of small files: a FIFO among them ends
// the import after the files before it, none of the files after it in.
TEST(ImporterThreads, AFileThatIsNotRegularEndsARunOfSmallFilesAfterThoseBeforeIt)
{
    SmallFilesSetup setup;
    fs::remove(setup.copy / "Data/MUSIC.MEG");
    ASSERT_EQ(mkfifo((setup.copy / "Data/MUSIC.MEG").c_str(), 0644), 0);
    const std::vector<std::string> planned = setup.plannedNames();
    RunOutcome outcome = runImport(setup.copy);
    EXPECT_EQ(outcome.failure, "MUSIC.MEG could not be copied.");
    EXPECT_EQ(outcome.names,
              std::vector<std::string>(planned.begin(), std::find(planned.begin(), planned.end(), "MUSIC.MEG")));
    expectKeptUpTo(setup, outcome.names);
}

// Copies handed to a delivery as if each were this large: two fill a group,
// which then goes in place on the delivery's thread while the next fills.
constexpr long long halfAGroup = 300LL << 20;

struct DeliverySetup {
    // Hands the delivery a complete copy whose content is its name.
    void add(const std::string& name, long long size = halfAGroup)
    {
        const fs::path side = sideFileOf((dir / "Data" / name).string(), added++);
        test::writeFile(side, name);
        delivery.add({FileDescriptor(open(side.c_str(), O_RDONLY | O_CLOEXEC)), side, dir / "Data" / name, name}, size);
    }
    std::set<std::string> delivered() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "Data"))
            if (entry.is_regular_file() && test::readFile(entry.path()) == entry.path().filename().string())
                names.insert(entry.path().filename().string());
        return names;
    }

    test::TempDir dir;
    FileDelivery delivery{dir.path()};
    std::size_t added = 0;
};

TEST(ImporterThreads, FullGroupsGoInPlaceWhileTheNextFills)
{
    DeliverySetup setup;
    const std::vector<std::string> names{"A.MEG", "B.MEG", "C.MEG", "D.MEG", "E.MEG"};
    for (const std::string& name : names)
        setup.add(name);
    setup.delivery.finish();
    EXPECT_EQ(setup.delivered(), std::set<std::string>(names.begin(), names.end()));
}

// Small copies do not wait for a full group while the delivery thread is
// free: some 16 MiB of them go in place while the next are copied.
TEST(ImporterThreads, AFewSmallCopiesGoInPlaceWithoutWaitingForAFullGroup)
{
    DeliverySetup setup;
    std::set<std::string> handedOver;
    for (int i = 0; i < 400; ++i) {  // 20 MB
        handedOver.insert("MAP" + std::to_string(i) + ".INI");
        setup.add("MAP" + std::to_string(i) + ".INI", 50'000);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (setup.delivered().size() < 300 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(setup.delivered().size(), 300u) << "in place before the delivery finishes";
    setup.delivery.finish();
    EXPECT_EQ(setup.delivered(), handedOver);
}

// The failure is told when the next group is handed over (or at the end);
// every other copy handed over is kept.
TEST(ImporterThreads, ACopyTheDeliveryThreadCannotPutInPlaceIsToldAndTheRestKept)
{
    DeliverySetup setup;
    test::writeFile(setup.dir / "Data/B.MEG/INSIDE.TXT", "in the way");
    std::set<std::string> handedOver;
    std::string failure;
    try {
        for (const char* name : {"A.MEG", "B.MEG", "C.MEG", "D.MEG", "E.MEG", "F.MEG"}) {
            handedOver.insert(name);
            setup.add(name);
        }
        setup.delivery.finish();
    } catch (const Importer::Failure& error) {
        failure = error.text;
        setup.delivery.salvage();
    }
    EXPECT_EQ(failure, "B.MEG could not be copied: Is a directory");
    EXPECT_EQ(handedOver.size(), 4u) << "told when the next group was handed over";
    handedOver.erase("B.MEG");
    EXPECT_EQ(setup.delivered(), handedOver);
    EXPECT_EQ(test::readFile(setup.dir / "Data/B.MEG/INSIDE.TXT"), "in the way");
    EXPECT_EQ(test::sideFilesBelow(setup.dir / "Data"), std::vector<std::string>{}) << "B.MEG's copy is gone";
}

// The run takes some copies made ahead, then stops (cancelled, or a copy
// failed): the copies it never took are removed, those it took are its own.
TEST(ImporterThreads, CopiesMadeAheadAndNeverTakenAreRemovedWhenTheyStop)
{
    test::TempDir dir;
    std::vector<CopyItem> items;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "MAP" + std::to_string(i) + ".INI";
        test::writeFile(dir / "copy" / name, name);
        items.push_back({(dir / "copy" / name).string(), (dir / "Data" / name).string(), 10});
    }
    fs::create_directories(dir / "Data");
    CopyAhead ahead([] { return false; });
    for (std::size_t index = 0; index < items.size(); ++index)
        ahead.start(index, items[index], sideFileOf(items[index].destination, index));
    const CopyAhead::Copy first = ahead.take(0);
    const CopyAhead::Copy last = ahead.take(items.size() - 1);  // the workers got to every copy
    ahead.stop();
    const std::vector<std::string> left = test::sideFilesBelow(dir / "Data");
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()),
              (std::set<std::string>{first.file.side.filename().string(), last.file.side.filename().string()}));
}

}  // namespace
}  // namespace korv
