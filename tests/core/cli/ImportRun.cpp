/*
 * Runs the import program as a child process, either to its end or held midway so that a test can
 * act during the copy. RunningImport puts a pipe on the child's standard output; if that pipe is
 * filled beforehand, the child blocks at its first write until finish drains it. Meanwhile
 * waitForCopying watches the destination for enough data. finish collects the output and reaps the
 * child, and the destructor kills a child that was not finished.
 */
#include "ImportRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "ImportSupport.h"

namespace korv::test {

namespace fs = std::filesystem;

// Empties every file first, so only the listed sizes count.
void sizeFiles(const fs::path& copy, const std::map<std::string, long long>& sizes)
{
    for (const auto& entry : fs::recursive_directory_iterator(copy))
        if (entry.is_regular_file())
            fs::resize_file(entry.path(), 0);
    for (const auto& [name, size] : sizes)
        writeSizedFile(copy / "Data" / name, size);
}

RunResult runImport(const ImportSetup& setup, const std::vector<std::string>& launcher, const std::string& program)
{
    // A launcher such as strace goes in front and receives the program as its arguments; with
    // none, the program itself comes first.
    std::vector<std::string> command = launcher;
    command.insert(command.end(), {program, "--import", setup.copy.string()});
    return runProgram(command.front(), std::vector<std::string>(command.begin() + 1, command.end()),
                      {.environment = setup.environment});
}

namespace {

// Fills the pipe to its last byte (one page); returns how many bytes that took.
std::size_t fill(int out)
{
    fcntl(out, F_SETPIPE_SZ, 4096);
    fcntl(out, F_SETFL, O_NONBLOCK);
    std::size_t count = 0;
    while (write(out, "x", 1) == 1)
        ++count;
    // The child shares this open pipe and its flags. Left non-blocking, its writes would fail
    // instead of waiting.
    fcntl(out, F_SETFL, 0);
    return count;
}

}  // namespace

RunningImport::RunningImport(const ImportSetup& setup, Output output)
{
    int out[2];
    // Close-on-exec keeps the child from holding the reading end itself; the dup2 copy on standard
    // output does not inherit the flag.
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (output == Output::full)
        filler_ = fill(out[1]);
    pid_ = fork();
    if (pid_ == 0) {
        for (const auto& [name, value] : setup.environment)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        dup2(out[1], STDOUT_FILENO);
        execl(KORV_APP_PATH, KORV_APP_PATH, "--import", setup.copy.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // While this writing end stayed open, finish would never see the end of the output.
    close(out[1]);
    out_ = out[0];
    if (output == Output::closed) {
        close(out_);
        out_ = -1;
    }
}

RunningImport::~RunningImport()
{
    // finish sets pid_ to -1, and kill(-1) would signal every process it may reach.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0)
        close(out_);
}

void RunningImport::readLines(int count)
{
    char c;
    while (count > 0 && read(out_, &c, 1) == 1)
        count -= c == '\n';
}

RunResult RunningImport::finish()
{
    RunResult result;
    char buffer[4096];
    ssize_t count;
    // Reads to the end before waiting, as a child blocked on a full pipe would never exit. An
    // interrupted read returns -1, clamped here to append nothing.
    while (out_ >= 0 && ((count = read(out_, buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR)))
        result.out.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    result.out.erase(0, std::min(filler_, result.out.size()));
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    pid_ = -1;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

namespace {

bool holdsAFileOf(const fs::path& folder, long long size)
{
    // Files may vanish or be renamed during the walk, so errors mean "not found yet" instead of
    // throwing.
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (entry->is_regular_file(ignored) && static_cast<long long>(entry->file_size(ignored)) >= size)
            return true;
    }
    return false;
}

}  // namespace

// Polls without a time limit, so the import must really reach this size.
void waitForCopying(const fs::path& folder, long long size)
{
    while (!holdsAFileOf(folder, size))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace korv::test
