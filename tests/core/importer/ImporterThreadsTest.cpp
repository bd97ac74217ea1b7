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

TEST(ImporterThreads, CancelFromAnotherThreadStopsTheRun)
{
    test::TempDir dir;
    test::GameParentSetting setting(dir / "parent");
    test::makeCollection(dir / "copy", {.titles = {"EM"}});
    test::writeSizedFile(dir / "copy/Data/MEGAFILES.XML", 3 * 8'388'608LL);
    std::promise<void> firstReport, cancelled;
    bool reported = false;
    // The worker holds on after its first chunk until the cancel is made.
    Importer importer([&](std::optional<double>, const std::string&) {
        if (std::exchange(reported, true))
            return;
        firstReport.set_value();
        cancelled.get_future().wait();
    });
    std::string failure;
    std::thread worker([&] {
        try {
            importer.run({dir / "copy"});
        } catch (const Importer::Failure& error) {
            failure = error.text;
        }
    });
    firstReport.get_future().wait();
    importer.cancel();
    cancelled.set_value();
    worker.join();
    EXPECT_EQ(failure, "The import was cancelled. What was copied is kept; add the game again to finish.");
    EXPECT_FALSE(fs::exists(dir / "parent/Game/Data/MEGAFILES.XML"));
    EXPECT_FALSE(fs::exists(dir / "parent/Game/Data/MEGAFILES.XML.partial"));
}

}  // namespace
}  // namespace korv
