/*
 * Follows each rename or removal with an fsync of the folder whose entries changed, since syncing
 * a file alone need not save its name. writeDurably ends in renameDurably, which does that last
 * step for it. A failure throws at once, so a change may already be made, but not surely on the
 * disk, when the exception arrives.
 */
#include "core/gamedata/DurableFiles.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

#include "core/system/FileDescriptor.h"

namespace korv {

namespace {

namespace fs = std::filesystem;

// Takes the reason from errno, so no call that may change errno can stand between the failure and
// this one.
[[noreturn]] void fail(const fs::path& path) { throw std::system_error(errno, std::generic_category(), path.string()); }

void syncOpened(const fs::path& path, int flags)
{
    const FileDescriptor descriptor(::open(path.c_str(), flags | O_CLOEXEC));
    if (!descriptor.valid() || ::fsync(descriptor.get()) != 0)
        fail(path);
}

}  // namespace

void syncFolder(const fs::path& folder) { syncOpened(folder, O_RDONLY | O_DIRECTORY); }

void syncFile(const fs::path& file)
{
    syncOpened(file, O_RDONLY);
    syncFolder(file.parent_path());
}

void syncVolume(const fs::path& path)
{
    const FileDescriptor descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor.valid() || ::syncfs(descriptor.get()) != 0)
        fail(path);
}

void writeDurably(const fs::path& file, const std::string& content)
{
    fs::create_directories(file.parent_path());
    // In the same folder and so normally on the same volume, because rename cannot cross volumes.
    const fs::path side = file.string() + ".new";
    FileDescriptor output(::open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!output.valid())
        fail(side);
    for (std::size_t written = 0; written < content.size();) {
        // write may take only a part: after 4 of 10 bytes the next call starts at byte 4 with 6
        // left. An interrupted call adds nothing and is repeated.
        const ssize_t done = ::write(output.get(), content.data() + written, content.size() - written);
        if (done < 0 && errno != EINTR)
            fail(side);
        written += done > 0 ? static_cast<std::size_t>(done) : 0;
    }
    // The data must be down before the rename, or a power cut could leave the final name on
    // incomplete content.
    if (::fsync(output.get()) != 0)
        fail(side);
    output.close();
    renameDurably(side, file);
}

void removeDurably(const fs::path& file)
{
    if (::unlink(file.c_str()) != 0) {
        if (errno == ENOENT)
            return;
        fail(file);
    }
    syncFolder(file.parent_path());
}

void renameDurably(const fs::path& from, const fs::path& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        fail(from);
    syncFolder(to.parent_path());
    // A move between folders changes both; within one folder the sync above covers both names.
    if (from.parent_path() != to.parent_path())
        syncFolder(from.parent_path());
}

}  // namespace korv
