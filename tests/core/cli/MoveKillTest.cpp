// A move of the game files across volumes killed at several of its steps:
// after each, the next start finds one complete copy and points at it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <set>
#include <stdexcept>

#include "ImportRun.h"
#include "ImportSupport.h"
#include "TestSupport.h"
#include "core/importer/FileCopy.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The game files in the support folder, as without any setting, and a
// drive (a tmpfs of this process's own) to move them to.
struct MoveSetup {
    TempDir dir;
    std::map<std::string, std::optional<std::string>> environment = isolatedEnvironment(dir.path());
    fs::path support = dir / "home/.local/share/Korrath Lumivar for Mac";
    fs::path old = support / "Game";
    fs::path drive = dir / "drive";
    fs::path settings = dir / "home/.config/Korrath Lumivar/Korrath Lumivar for Mac.conf";
};

// The move helper beside the test, stopped or killed where the test says.
class RunningMove {
public:
    RunningMove(const MoveSetup& setup, int stopAfter)
    {
        pid_ = fork();
        if (pid_ == 0) {
            for (const auto& [name, value] : setup.environment)
                value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            const std::string count = std::to_string(stopAfter);
            execl(KORV_MOVE_HELPER, KORV_MOVE_HELPER, setup.old.c_str(), setup.drive.c_str(), count.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~RunningMove() { kill(); }
    RunningMove(const RunningMove&) = delete;
    RunningMove& operator=(const RunningMove&) = delete;

    // Whether it stopped itself (rather than ending).
    bool stopped()
    {
        int status = 0;
        if (waitpid(pid_, &status, WUNTRACED) != pid_)
            return false;
        if (!WIFSTOPPED(status))
            pid_ = -1;
        return pid_ > 0;
    }
    void kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

std::set<fs::path> names(const fs::path& folder)
{
    std::set<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        found.insert(entry.path().lexically_relative(folder));
    return found;
}

// Kills the move at the first removal of a file from folder.
void killAtFirstRemoval(RunningMove& move, const fs::path& folder)
{
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_DELETE), 0);
    alignas(inotify_event) char event[sizeof(inotify_event) + 256];
    ASSERT_GT(read(watch, event, sizeof event), 0);
    move.kill();
    close(watch);
}

TEST(MoveKill, TheNextStartFindsOneCompleteCopy)
{
    constexpr long long chunk = copyChunkSize;
    struct Case {
        const char* what;
        int stopAfter;  // reports of the copied fraction; 0: killed at the old folder's removal
        bool moved;
    } cases[] = {
        {"the copy under way", 1, false},
        {"the copy's data all written", 3, false},
        {"the old folder being removed", 0, true},
    };
    for (const Case& c : cases) {
        MoveSetup setup;
        std::optional<PrivateTmpfs> drive;
        try {
            drive.emplace(setup.drive, "1g");  // the free-space margin and the copy
        } catch (const std::runtime_error& error) {
            GTEST_SKIP() << error.what();
        }
        makeCollection(setup.old);
        sizeFiles(setup.old, {{"MEGAFILES.XML", 3 * chunk}});
        // Enough files for a removal that takes a while.
        const fs::path classic = setup.old / "Data/KORRATHDATA/EMBERIS/CD1";
        for (int i = 0; i < 5000; ++i)
            writeFile(classic / ("MAP" + std::to_string(i) + ".MIX"));
        fs::copy_file(setup.old / "Data/MEGAFILES.XML", setup.dir / "expected");
        const auto before = names(setup.old);

        RunningMove move(setup, c.stopAfter);
        if (c.stopAfter > 0) {
            ASSERT_TRUE(move.stopped()) << c.what;
            move.kill();
        } else {
            killAtFirstRemoval(move, classic);
            EXPECT_TRUE(fs::exists(classic / "MAP0.MIX") || fs::exists(classic / "MAP4999.MIX"))
                << "the removal ended before the kill";
        }

        const RunResult start = runProgram(KORV_APP_PATH, {"--import", (setup.dir / "nothing").string()},
                                           {.environment = setup.environment, .alarmAfterSeconds = 60});
        EXPECT_TRUE(start.out.ends_with("ready\tEM,SY\nmissing\t\n")) << c.what << ": " << start.out;
        const fs::path inUse = c.moved ? setup.drive / "Game" : setup.old;
        EXPECT_EQ(names(inUse), before) << c.what;
        EXPECT_EQ(readFile(inUse / "Data/MEGAFILES.XML"), readFile(setup.dir / "expected")) << c.what;
        EXPECT_FALSE(fs::exists(c.moved ? setup.old : setup.drive / "Game")) << c.what;
        EXPECT_FALSE(fs::exists(setup.drive / ".Game.moving")) << c.what;
        EXPECT_FALSE(fs::exists(setup.drive / ".Game.delivering")) << c.what;
        EXPECT_FALSE(fs::exists(setup.support / "Game.move")) << c.what;
        const std::string stored = fs::exists(setup.settings) ? readFile(setup.settings) : "";
        EXPECT_EQ(stored.find("GameFilesFolder=" + setup.drive.string()) != std::string::npos, c.moved) << c.what;
    }
}

}  // namespace
}  // namespace korv
