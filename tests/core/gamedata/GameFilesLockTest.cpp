// Every run that writes the game files takes their lock itself, so that a
// second writer of the same folder is refused, whoever started it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "ImportSupport.h"
#include "TestSupport.h"
#include "core/gamedata/GameFilesLock.h"
#include "core/gamedata/GameFilesRemoval.h"
#include "core/gamedata/GameFolderMove.h"
#include "core/gamedata/Places.h"
#include "core/importer/Importer.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using namespace test;

const std::string busy =
    "The game files are being changed by another run of Korrath Lumivar for Mac. Try again when it has finished.";

// Holds the lock of a game-files folder from a process of its own until it goes.
class OtherProcess {
public:
    explicit OtherProcess(const fs::path& gameFolder)
    {
        int ready[2];
        int done[2];
        if (::pipe(ready) != 0 || ::pipe(done) != 0)
            throw std::system_error(errno, std::generic_category(), "pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(done[1]);
            std::optional<GameFilesLock> lock = GameFilesLock::take(gameFolder);
            const char held = lock ? 1 : 0;
            char byte = 0;
            if (::write(ready[1], &held, 1) == 1)
                while (::read(done[0], &byte, 1) > 0) {}  // until the test lets go
            lock.reset();
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        char held = 0;
        held_ = ::read(ready[0], &held, 1) == 1 && held == 1;
        ::close(ready[0]);
        done_ = done[1];
    }
    ~OtherProcess()
    {
        ::close(done_);
        ::waitpid(pid_, nullptr, 0);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    int done_ = -1;
    bool held_ = false;
};

// Another holder of the lock of gameFolder while the result lives; none
// when it could not take it.
using Holder = std::function<std::shared_ptr<void>(const fs::path& gameFolder)>;

std::shared_ptr<void> otherOpenFile(const fs::path& gameFolder)
{
    std::optional<GameFilesLock> lock = GameFilesLock::take(gameFolder);
    return lock ? std::make_shared<GameFilesLock>(std::move(*lock)) : nullptr;
}

std::shared_ptr<void> otherProcess(const fs::path& gameFolder)
{
    auto process = std::make_shared<OtherProcess>(gameFolder);
    return process->held() ? process : nullptr;
}

// The game files in dir/games/Game, a copy to import in dir/copy with a
// file the game files lack, and a destination for a move in dir/drive.
struct Files {
    TempDir dir;
    GameParentSetting setting{dir / "games"};
    fs::path copy = dir / "copy";
    fs::path destination = dir / "drive";

    Files()
    {
        makeCollection(Places::gameData(), {.titles = {"EM"}});
        makeCollection(copy);
        fs::create_directories(destination);
    }
};

// What an operation tells when it is refused.
using Operation = std::function<std::string(const Files&)>;

std::string import(const Files& setup)
{
    Importer importer([](std::optional<double>, const std::string&) {});
    try {
        importer.run({setup.copy});
    } catch (const Importer::Failure& failure) {
        return failure.text;
    }
    return "imported";
}

std::string move(const Files& setup)
{
    const Result<> moved = moveGameFolder(Places::gameFolder(), setup.destination, [](double) {});
    return moved.ok() ? "moved" : moved.reason();
}

std::string removal(const Files&)
{
    const Result<std::optional<Leftover>> removed = removeGameFiles(Places::gameFolder());
    return removed.ok() ? "removed" : removed.reason();
}

TEST(GameFilesLock, EveryChangeIsRefusedWhileAnotherRunHoldsTheLock)
{
    struct Case {
        const char* what;
        Operation operation;
        std::function<fs::path(const Files&)> locked;  // the folder whose lock another run holds
        std::string done;                              // what the operation tells once the lock is free
    } cases[] = {
        {"an import", import, [](const Files&) { return Places::gameFolder(); }, "imported"},
        {"a move, from the game files", move, [](const Files&) { return Places::gameFolder(); }, "moved"},
        {"a move, to its destination", move, [](const Files& setup) { return setup.destination / "Game"; }, "moved"},
        {"a removal", removal, [](const Files&) { return Places::gameFolder(); }, "removed"},
    };
    const std::pair<const char*, Holder> holders[] = {{"another open file", otherOpenFile},
                                                      {"another process", otherProcess}};
    for (const Case& c : cases) {
        for (const auto& [by, holder] : holders) {
            Files setup;
            const fs::path gameFolder = Places::gameFolder();
            const auto before = std::pair(snapshot(setup.dir / "games"), snapshot(setup.destination));
            {
                const std::shared_ptr<void> held = holder(c.locked(setup));
                ASSERT_TRUE(held) << by;
                EXPECT_EQ(c.operation(setup), busy) << c.what << ", held by " << by;
                EXPECT_EQ(Places::gameFolder(), gameFolder) << c.what << ", held by " << by;
            }
            // The holder's lock file is gone with it: nothing else has changed.
            EXPECT_EQ(std::pair(snapshot(setup.dir / "games"), snapshot(setup.destination)), before)
                << c.what << ", held by " << by;
            EXPECT_EQ(c.operation(setup), c.done) << c.what << ", held by " << by;
        }
    }
}

}  // namespace
}  // namespace korv
