// The window's flow runs the import on a worker thread and cancels it from
// the main thread; run under ThreadSanitizer with the "threads" label.
#include <gtest/gtest.h>
#include <future>
#include <thread>

#include "ImportSupport.h"
#include "TestSupport.h"
#include "importer/Importer.h"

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
    EXPECT_FALSE(fs::exists(setup.dir / "parent/Game/Data/.importing")) << "no side file is left";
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

}  // namespace
}  // namespace korv
