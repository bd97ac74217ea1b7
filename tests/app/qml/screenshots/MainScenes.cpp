// The main window's states, for the screenshot rig.
#include <QDeadlineTimer>
#include <QScreen>
#include <QSignalSpy>

#include <chrono>
#include <set>
#include <thread>

#include "ReleaseFeeds.h"
#include "Scenes.h"
#include "core/gamedata/Places.h"

using namespace korv;
using namespace korv::test;

namespace {

bool messageShown(WindowRig& rig)
{
    QSignalSpy spy(rig.model.get(), &AppModel::messageChanged);
    return rig.model->message() || (spy.wait(60000) && rig.model->message());
}

// The files below folder, by their paths relative to it. The importer
// renames files there meanwhile: nothing here asks after a file again.
std::set<std::filesystem::path> filesBelow(const std::filesystem::path& folder)
{
    std::set<std::filesystem::path> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            files.insert(it->path().lexically_relative(folder));
    }
    return files;
}

// Waits, without running the event loop, until the import's worker has
// copied every file of copy into the game files.
bool copiedOnDisk(const std::filesystem::path& copy)
{
    const auto wanted = filesBelow(copy / "Data");
    QDeadlineTimer deadline(60000);
    while (filesBelow(Places::gameData()) != wanted) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

KORV_SCENE("nothing-set-up", [](WindowRig& rig) { return rig.refreshed(); });

KORV_SCENE("almost-ready", [](WindowRig& rig) {
    return rig.layOutGameFiles({.sharedFiles = requiredFilesButTwo(), .titles = {"EM"}});
});

KORV_SCENE("both-ready", [](WindowRig& rig) { return rig.installGame(); });

KORV_SCENE("one-ready-without-videos",
           [](WindowRig& rig) { return rig.layOutGameFiles({.titles = {"SY"}, .movies = false}); });

// An import of a copy that lacks shared files: a banner of three lines.
KORV_SCENE("error-banner", [](WindowRig& rig) {
    if (!rig.installGame())
        return false;
    static TempDir copy;
    makeCollection(copy.path(), {.sharedFiles = requiredFilesButTwo()});
    rig.model->add({fileUrl(copy.path())});
    return messageShown(rig);
});

// Caught after the first reports of a copy: the rest of them wait in the
// queue while the worker finishes on disk, so that nothing runs on when
// the rig goes.
KORV_SCENE("import-running", [](WindowRig& rig) {
    if (!rig.refreshed())
        return false;
    static TempDir copy;
    makeCollection(copy.path());
    std::filesystem::resize_file(copy / "Data/MEGAFILES.XML", 64ll << 20);
    QSignalSpy progressed(rig.model.get(), &AppModel::progressChanged);
    rig.model->add({fileUrl(copy.path())});
    while (!rig.model->progress() || *rig.model->progress() < 0.3) {
        if (!progressed.wait(60000))
            return false;
    }
    return copiedOnDisk(copy.path());
});

// The stand-in game holds while its hold file, in the rig's own folder, is
// there: it ends when the rig goes.
KORV_SCENE("game-running", [](WindowRig& rig) {
    if (!rig.installGame())
        return false;
    writeFile(rig.bundle / "hold");
    qputenv("KORV_FAKE_GAME_HOLD", (rig.bundle / "hold").c_str());
    rig.model->play(GameFiles::titles().front());
    qunsetenv("KORV_FAKE_GAME_HOLD");
    return rig.model->gameRunning();
});

// As wide as the screen lets it be, as a maximised window is.
KORV_SCENE("both-ready-maximised", [](WindowRig& rig) {
    rig.window()->resize(rig.window()->screen()->availableGeometry().size());
    return rig.installGame();
});

KORV_SCENE("update-available",
           [](WindowRig& rig) { return rig.installGame() && rig.checkUpdates(newerReleaseFeed()); });
