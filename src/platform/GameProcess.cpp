/*
 * Spawns a program with both its output streams sent to a file, and reports later how it ended.
 * start() builds the argument list, opens the file and spawns the child; the descriptor and the
 * file actions are needed only until the spawn call returns, so they live in an inner scope. A
 * detached thread then blocks in waitFor() and passes the result to onEnd.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace korv::GameProcess {

namespace {

// The file actions of one spawn: both output streams onto one descriptor.
class Redirection {
public:
    explicit Redirection(int descriptor)
    {
        posix_spawn_file_actions_init(&actions_);
        if (descriptor < 0)
            return;
        // dup2 leaves the copies without close-on-exec, so streams 1 and 2 survive into the
        // program while the O_CLOEXEC original closes there.
        posix_spawn_file_actions_adddup2(&actions_, descriptor, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions_, descriptor, STDERR_FILENO);
    }
    ~Redirection() { posix_spawn_file_actions_destroy(&actions_); }
    Redirection(const Redirection&) = delete;
    Redirection& operator=(const Redirection&) = delete;
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// The output file, open for writing from its start; -1 when it cannot be.
class OutputFile {
public:
    explicit OutputFile(const std::filesystem::path& path)
        : descriptor_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644))
    {
    }
    ~OutputFile()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

ProcessEnd waitFor(pid_t child)
{
    int status = 0;
    // A signal handled on this thread can interrupt the wait with EINTR while the child still
    // runs, so the call is repeated.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return {};  // reaped elsewhere: how it ended cannot be known
    }
    // Exit status 3 gives {3, 0}; a child killed by signal 9 gives {0, 9}.
    if (WIFSIGNALED(status))
        return {.signal = WTERMSIG(status)};
    return {.exitStatus = WEXITSTATUS(status)};
}

}  // namespace

pid_t start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
            const std::filesystem::path& outputFile, std::function<void(ProcessEnd)> onEnd)
{
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv points into the strings of words, so words must not change or go before the spawn call.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    int error = 0;
    {
        OutputFile output(outputFile);
        Redirection redirection(output.descriptor());
        error = ::posix_spawn(&child, program.c_str(), redirection.get(), nullptr, argv.data(), environ);
    }
    // posix_spawn returns the error number itself; errno is not consulted.
    if (error != 0)
        throw std::system_error(error, std::generic_category());
    // The wait also reaps the child, which would otherwise stay a zombie. A short-lived child can
    // have onEnd running before start() returns.
    std::thread([child, onEnd = std::move(onEnd)] { onEnd(waitFor(child)); }).detach();
    return child;
}

}  // namespace korv::GameProcess
