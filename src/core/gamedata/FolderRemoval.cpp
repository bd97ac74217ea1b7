#include "core/gamedata/FolderRemoval.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

namespace korv {

namespace {

namespace fs = std::filesystem;

std::string systemReason(int error) { return std::generic_category().message(error); }

// One folder's removal, by descriptors relative to the folder above, so a
// folder swapped for a link while it is walked is never followed.
class Removal {
public:
    explicit Removal(dev_t volume) : volume_(volume) {}

    // Removes the entry name of the folder open as parent (its path is path).
    void remove(int parent, const char* name, const fs::path& path)
    {
        struct stat status {};
        if (fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                stay(path, systemReason(errno));
            return;
        }
        if (S_ISDIR(status.st_mode)) {
            if (mountedThere(parent, name, volume_)) {
                stay(path, "it is another drive mounted there, which was left as it is");
                return;
            }
            empty(parent, name, path);
        }
        // A folder with an entry that stayed stays too: the entry is told.
        if (unlinkat(parent, name, S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT)
            stay(path, systemReason(errno));
    }

    void stay(const fs::path& path, std::string reason)
    {
        if (!leftover_)
            leftover_ = Leftover{path, std::move(reason)};
    }

    std::optional<Leftover> leftover() const { return leftover_; }

private:
    // Removes every entry of the folder name of parent.
    void empty(int parent, const char* name, const fs::path& path)
    {
        const int descriptor = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0) {
            stay(path, systemReason(errno));
            return;
        }
        std::unique_ptr<DIR, int (*)(DIR*)> folder(fdopendir(descriptor), closedir);
        if (!folder) {
            stay(path, systemReason(errno));
            close(descriptor);
            return;
        }
        // Removing while reading a folder may skip entries: the names are
        // read first, then removed.
        std::vector<std::string> names;
        errno = 0;
        while (const dirent* entry = readdir(folder.get())) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        if (errno != 0)
            stay(path, systemReason(errno));
        for (const std::string& child : names)
            remove(dirfd(folder.get()), child.c_str(), path / child);
    }

    dev_t volume_;
    std::optional<Leftover> leftover_;
};

}  // namespace

// A bound folder of the same volume has the volume's device: only the
// kernel's mark of a mount's root tells it.
bool mountedThere(int parent, const char* name, unsigned long long device)
{
    struct statx status {};
    if (statx(parent, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &status) != 0)
        return false;
    const bool mountRoot = (status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
                           (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return mountRoot || makedev(status.stx_dev_major, status.stx_dev_minor) != device;
}

std::optional<Leftover> removeOnItsVolume(const fs::path& folder)
{
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0)
        return errno == ENOENT ? std::nullopt : std::optional(Leftover{folder, systemReason(errno)});
    Removal removal(status.st_dev);
    removal.remove(AT_FDCWD, folder.c_str(), folder);
    return removal.leftover();
}

}  // namespace korv
