#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace korv {

// How a child process ended.
struct ProcessEnd {
    int exitStatus = 0;  // its exit status when it exited
    int signal = 0;      // the signal that ended it; 0 when it exited

    bool normal() const { return signal == 0 && exitStatus == 0; }
};

namespace GameProcess {

// Starts program with the arguments, the environment and working folder of
// this process. The child is not tied to this process: it keeps running
// when the launcher quits. Both output streams go to outputFile, emptied
// first; when it cannot be opened they stay this process's own. onEnd runs on
// a background thread once the child has ended. Throws std::system_error
// when the program cannot be started.
pid_t start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
            const std::filesystem::path& outputFile, std::function<void(ProcessEnd)> onEnd);

}  // namespace GameProcess

}  // namespace korv
