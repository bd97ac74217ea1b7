#include "TestSupport.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/gamedata/GameFiles.h"

extern char** environ;

namespace korv::test {

std::filesystem::path germanLocales() { return KORV_TEST_LOCPATH; }

bool germanLocaleLoads()
{
    // LOCPATH stays set afterwards, so later locale loads in this process, and programs it runs,
    // look there too.
    setenv("LOCPATH", KORV_TEST_LOCPATH, 1);
    locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    if (german == static_cast<locale_t>(0))
        return false;
    // Loading alone is not enough: the decimal point is checked as well. The process's current
    // locale is left unchanged.
    const bool comma = std::strcmp(nl_langinfo_l(RADIXCHAR, german), ",") == 0;
    freelocale(german);
    return comma;
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-test-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the X's in place, so the path is
    // taken from pattern afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // A destructor must not throw, so a failed removal is ignored.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

void writeFile(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, just as an empty file does; nothing is
    // thrown.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void makeCollection(const std::filesystem::path& root, const CollectionLayout& layout)
{
    const auto data = root / "Data";
    std::vector<std::string> shared = GameFiles::required();
    shared.insert(shared.end(), GameFiles::optional().begin(), GameFiles::optional().end());
    // An unset list means the full set, while a list that is set but empty writes no shared file.
    // Each file holds its own name, so its content tells which one it is.
    for (const std::string& name : layout.sharedFiles.value_or(shared))
        writeFile(data / name, name);
    for (const std::string& key : layout.titles) {
        // Each key must be one that GameFiles::title knows, as the result is dereferenced straight
        // away.
        const Title& title = *GameFiles::title(key);
        writeFile(data / title.textures, title.textures);
        if (layout.movies)
            writeFile(data / title.movies, title.movies);
        for (const std::string& landmark : title.landmarks)
            writeFile(data / title.classicFolder / landmark, landmark);
    }
}

void makeFolders(const std::filesystem::path& folder, std::size_t count)
{
    // Spreads the folders a hundred to a parent; the parents are not counted. For 250, parents 0
    // and 1 get 100 each and parent 2 gets 50, the last being 2/49.
    for (std::size_t i = 0; i * 100 < count; ++i) {
        const std::filesystem::path first = folder / std::to_string(i);
        std::filesystem::create_directories(first);
        for (std::size_t j = 0; j < 100 && i * 100 + j < count; ++j)
            std::filesystem::create_directory(first / std::to_string(j));
    }
}

namespace {

std::vector<std::string> mergedEnvironment(const std::map<std::string, std::optional<std::string>>& changes)
{
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        std::string text(*entry);
        // Splits at the first equals sign, so a value may contain more of them.
        auto equals = text.find('=');
        if (equals != std::string::npos)
            merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value)
            merged[name] = *value;
        else
            merged.erase(name);
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : merged)
        result.push_back(name + "=" + value);
    return result;
}

// The pointers lead into the given strings, which must stay alive and unchanged until execve has
// used them. The closing null ends the list, as execve requires.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (std::string& text : strings)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Reads both pipes until both are closed, so neither can fill up and block.
void drain(int outFd, int errFd, std::string& out, std::string& err)
{
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A hang-up also leads to a read, because data may still be waiting; the read that
            // returns 0 is what marks the end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                close(fds[i].fd);
                // poll skips negative descriptors, so the other pipe can go on alone. drain closes
                // both read ends, and its caller must not.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

RunResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                     const RunOptions& options)
{
    const auto& workingDirectory = options.workingDirectory;
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = mergedEnvironment(options.environment);
    auto argvPointers = pointers(argv);
    auto envpPointers = pointers(envp);

    int outPipe[2], errPipe[2];
    // Close-on-exec keeps the original pipe ends out of the program; the copies made by dup2 lack
    // that flag and stay open.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    // Between fork and execve the child makes plain system calls only; the argument and
    // environment lists were built beforehand, so it need not allocate memory.
    if (child == 0) {
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        // The folder changes before execve, so a relative program path is resolved from the new
        // folder. Exit code 126 means this step failed, 127 that the program could not be started.
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0)
            _exit(126);
        // A pending alarm survives execve, so a program that does not handle SIGALRM is ended by
        // it, and that shows in RunResult::signal.
        if (options.alarmAfterSeconds > 0)
            alarm(static_cast<unsigned>(options.alarmAfterSeconds));
        execve(argv[0].c_str(), argvPointers.data(), envpPointers.data());
        _exit(127);
    }
    // The parent must drop its write ends, or drain would never see the end of the output.
    close(outPipe[1]);
    close(errPipe[1]);
    RunResult result;
    // Reading comes before waiting: a child with more output than a pipe holds would block, and
    // waitpid would never return.
    drain(outPipe[0], errPipe[0], result.out, result.err);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

std::map<std::string, std::optional<std::string>> isolatedEnvironment(const std::filesystem::path& root)
{
    return {
        {"HOME", (root / "home").string()},
        {"XDG_DATA_HOME", (root / "home/.local/share").string()},
        {"XDG_STATE_HOME", (root / "home/.local/state").string()},
        {"XDG_CONFIG_HOME", (root / "home/.config").string()},
        {"XDG_CACHE_HOME", (root / "home/.cache").string()},
        {"KORV_HOME", std::nullopt},
    };
}

// Call this before starting threads or code that reads these variables, since it changes the
// process's environment in place.
void isolateProcess(const std::filesystem::path& root)
{
    for (const auto& [name, value] : isolatedEnvironment(root)) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

}  // namespace korv::test
