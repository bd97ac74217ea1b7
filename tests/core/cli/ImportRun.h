#pragma once

#include <sys/types.h>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"

// Runs of the built program's import mode, the way a script starts them.
namespace korv::test {

// A copy of the collection and the game files (KORV_HOME) in one folder,
// with a German locale.
struct ImportSetup {
    TempDir dir;
    std::filesystem::path copy = dir / "copy";
    std::filesystem::path data = dir / "korv/Game/Data";
    std::map<std::string, std::optional<std::string>> environment = [this] {
        auto environment = isolatedEnvironment(dir.path());
        environment["KORV_HOME"] = (dir / "korv").string();
        environment["LC_ALL"] = "de_DE.UTF-8";
        environment["LOCPATH"] = germanLocales().string();
        return environment;
    }();
};

// Every file of the copy emptied but the given ones, so the fractions are plain.
void sizeFiles(const std::filesystem::path& copy, const std::map<std::string, long long>& sizes);

// Runs the program's import of the setup's copy, started through launcher
// (a command and its arguments) when one is given.
RunResult runImport(const ImportSetup& setup, const std::vector<std::string>& launcher = {},
                    const std::string& program = KORV_APP_PATH);

// An import of the setup's copy running beside the test; killed when the
// object goes if it is still running.
class RunningImport {
public:
    enum class Output {
        read,    // read by the test as it asks
        full,    // a pipe already full: the run stops at its first line until the test reads
        closed,  // a pipe whose reader has gone
    };
    explicit RunningImport(const ImportSetup& setup, Output output = Output::read);
    ~RunningImport();
    RunningImport(const RunningImport&) = delete;
    RunningImport& operator=(const RunningImport&) = delete;

    // Reads output until count lines have come or the output ends.
    void readLines(int count);
    // Reads the rest of the output and waits for the end: what the run
    // printed (after the filler of a full pipe) and how it ended.
    RunResult finish();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::size_t filler_ = 0;
};

// Waits until a file below folder has at least size bytes: a copy under way,
// wherever it writes.
void waitForCopying(const std::filesystem::path& folder, long long size);

}  // namespace korv::test
