/*
 * Gives import tests the means to watch and shape the file system: recording a tree to compare
 * before and after, finding leftover side files, and writing large files with predictable bytes.
 * Two scope objects change state of the whole process instead: one replaces the settings store
 * that Places consults, the other mounts a small tmpfs over a folder. Both undo their change in
 * the destructor, so they must outlive the code under test.
 */
#include "ImportSupport.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "TestSupport.h"
#include "core/gamedata/Places.h"
#include "core/importer/SideFiles.h"

namespace korv::test {

namespace fs = std::filesystem;

std::map<std::string, std::string> snapshot(const fs::path& root)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // lstat describes a symbolic link itself, not its target, so a link that was swapped shows
        // up as well.
        struct stat info {};
        lstat(entry.path().c_str(), &info);
        // Any write or change of attributes moves the change time, so large
        // files (sparse ones of gigabytes) are compared by it, not read.
        std::string description = std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
                                  std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) +
                                  " " + std::to_string(info.st_ctim.tv_sec) + "." +
                                  std::to_string(info.st_ctim.tv_nsec);
        constexpr off_t largestReadFile = 1 << 20;
        if (entry.is_regular_file() && info.st_size <= largestReadFile)
            description += " " + readFile(entry.path());
        entries[entry.path().lexically_relative(root).string()] = description;
    }
    return entries;
}

std::vector<std::string> sideFilesBelow(const fs::path& root)
{
    std::vector<std::string> found;
    // The error_code overloads keep a missing root from throwing: the list is then empty. An error
    // partway ends the walk with what was found so far.
    std::error_code error;
    for (fs::recursive_directory_iterator entry(root, error); !error && entry != fs::recursive_directory_iterator();
         entry.increment(error))
        if (isSideName(entry->path().filename().string()))
            found.push_back(entry->path().lexically_relative(root).string());
    return found;
}

void writeSizedFile(const fs::path& path, long long size, char seed)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    std::string block(65536, '\0');
    for (long long at = 0; at < size;) {
        long long count = std::min<long long>(size - at, static_cast<long long>(block.size()));
        for (long long i = 0; i < count; ++i)
            block[static_cast<size_t>(i)] = static_cast<char>(seed + (at + i) * 131 % 251);
        file.write(block.data(), count);
        at += count;
    }
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

namespace {

// Answers for the game-files folder alone, reports other keys as unset and drops writes, so the
// folder stays fixed.
class FixedGameParent : public SettingsStore {
public:
    explicit FixedGameParent(std::string folder) : folder_(std::move(folder)) {}
    std::optional<std::string> string(const std::string& key) const override
    {
        return key == gameFilesFolderKey ? std::optional(folder_) : std::nullopt;
    }
    void setString(const std::string&, const std::string&) override {}

private:
    std::string folder_;
};

}  // namespace

GameParentSetting::GameParentSetting(const fs::path& parent)
{
    if (std::getenv("KORV_HOME"))
        throw std::runtime_error("KORV_HOME is set: the stored game-files folder would be ignored");
    Places::useSettings(std::make_shared<FixedGameParent>(parent.string()));
}

// Passes null whatever store was set before, so two of these objects must not overlap: the end of
// one also ends the other's setting.
GameParentSetting::~GameParentSetting() { Places::useSettings(nullptr); }

PrivateTmpfs::PrivateTmpfs(const fs::path& folder, const std::string& size) : folder_(folder)
{
    fs::create_directories(folder);
    if (unshare(CLONE_NEWNS) != 0)
        throw std::runtime_error(std::string("a private mount namespace needs root: ") + std::strerror(errno));
    // The order matters: mounts are made private first, as a new namespace may still share
    // propagation with the old one and the tmpfs would then appear outside too.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("korv-test", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
        throw std::runtime_error(std::string("cannot mount a tmpfs: ") + std::strerror(errno));
}

// MNT_DETACH takes the mount out of the tree even while files on it are open.
PrivateTmpfs::~PrivateTmpfs() { umount2(folder_.c_str(), MNT_DETACH); }

}  // namespace korv::test
