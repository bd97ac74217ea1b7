#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korv::test {

// A fresh folder below the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};

// Writes a file with the given content, creating its folders.
void writeFile(const std::filesystem::path& path, const std::string& content = {});
std::string readFile(const std::filesystem::path& path);

// Lays out a collection copy below root in the catalogue's letter case:
// the named shared files (all required and optional ones by default) and the
// data of the titles with the given keys (textures, movies, landmarks).
struct CollectionLayout {
    std::optional<std::vector<std::string>> sharedFiles;  // default: every shared file
    std::vector<std::string> titles{"EM", "SY"};
    bool movies = true;
};
void makeCollection(const std::filesystem::path& root, const CollectionLayout& layout = {});

// The outcome of a program run to its end.
struct RunResult {
    int exitCode = -1;  // the exit status, or -1 when it ended by a signal
    int signal = 0;     // the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
};

struct RunOptions {
    std::map<std::string, std::optional<std::string>> environment;  // changes; none removes a variable
    std::filesystem::path workingDirectory;                         // empty: the caller's
    int alarmAfterSeconds = 0;  // above 0: an alarm signal ends the program if still running by then
};

// Runs a program with the given arguments, standard input empty, and waits
// for its end.
RunResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                     const RunOptions& options = {});

// The folder LOCPATH names for the German locale de_DE.UTF-8 (decimal
// comma), compiled by the build.
std::filesystem::path germanLocales();
// Whether that locale loads, with a comma for the decimal point.
bool germanLocaleLoads();

// The environment that keeps a program away from the real home folder:
// HOME and the XDG folders all below root, KORV_HOME unset.
std::map<std::string, std::optional<std::string>> isolatedEnvironment(const std::filesystem::path& root);

}  // namespace korv::test
