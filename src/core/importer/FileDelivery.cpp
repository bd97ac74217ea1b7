#include "importer/FileDelivery.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <iterator>
#include <system_error>
#include <vector>

#include "importer/ImportTexts.h"
#include "importer/Importer.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

// A copy waits until this many bytes more have been taken (the write-behind
// has long written it out by then), or until this many copies wait, which
// then go in place together: a commit of the journal stalls the copy, so
// there are few of them. A killed run copies at most this much again.
constexpr long long lag = 512LL << 20;
constexpr std::size_t groupFiles = 256;

void check(int result)
{
    if (result != 0)
        throw std::system_error(errno, std::generic_category());
}

// Waits until the file's data has been written to the device (it may still
// sit in the device's cache).
void waitForWriteback(int fd)
{
    int result;
    while ((result = sync_file_range(
                fd, 0, 0, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER)) != 0 &&
           errno == EINTR) {}
    if (result != 0 && errno != ENOSYS && errno != EINVAL && errno != ESPIPE && errno != EOPNOTSUPP)
        check(result);
}

void dataToDisk(int fd)
{
    int result;
    while ((result = fdatasync(fd)) != 0 && errno == EINTR) {}
    check(result);
}

// Folders that cannot be synced (a file system without it) are left as they are.
void syncFolder(const fs::path& folder)
{
    FileDescriptor descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor.valid())
        throw std::system_error(errno, std::generic_category(), folder.string());
    if (fsync(descriptor.get()) != 0 && errno != EINVAL)
        throw std::system_error(errno, std::generic_category(), folder.string());
}

// Runs a step of a file's delivery; a system error names the file.
template <typename Step>
void forFile(const CopiedFile& file, Step step)
{
    try {
        step();
    } catch (const std::system_error& error) {
        throw Importer::Failure(ImportTexts::couldNotCopy(file.name, error.code().message()));
    }
}

}  // namespace

FileDelivery::FileDelivery(fs::path sideFolder, fs::path top) : sideFolder_(std::move(sideFolder)), top_(std::move(top))
{
    std::error_code ignored;
    fs::remove_all(sideFolder_, ignored);
    fs::create_directories(sideFolder_);
}

FileDelivery::~FileDelivery()
{
    waiting_.clear();
    std::error_code ignored;
    fs::remove_all(sideFolder_, ignored);
}

// Side files are named by a counter, so two waiting copies never share a name.
fs::path FileDelivery::sideFile() const { return sideFolder_ / std::to_string(nextSide_); }

void FileDelivery::add(CopiedFile file, long long size)
{
    ++nextSide_;
    taken_ += size;
    waiting_.push_back({std::move(file), taken_});
    if (waiting_.size() >= groupFiles) {
        deliver(waiting_.size());
        return;
    }
    std::size_t written = 0;
    while (written < waiting_.size() && waiting_[written].endsAt + lag <= taken_)
        ++written;
    if (written > 0)
        deliver(written);
}

void FileDelivery::finish()
{
    if (!waiting_.empty())
        deliver(waiting_.size());
    syncFolders();
}

void FileDelivery::salvage() noexcept
{
    try {
        if (!waiting_.empty())
            deliver(waiting_.size());
    } catch (const std::exception&) {
    }
    try {
        syncFolders();
    } catch (const std::exception&) {
    }
}

// The oldest count copies go in place together. Once the data of each has
// been written to the device, one fdatasync commits the journal, which holds
// the allocations of all of them, and flushes the device's cache: every
// file's data is then on the disk, before any of them is renamed, at the
// cost of one commit and one flush for the group instead of one per file.
void FileDelivery::deliver(std::size_t count)
{
    std::vector<Waiting> group(std::make_move_iterator(waiting_.begin()),
                               std::make_move_iterator(waiting_.begin() + static_cast<std::ptrdiff_t>(count)));
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(count));
    for (const Waiting& waiting : group)
        forFile(waiting.file, [&] { waitForWriteback(waiting.file.file.get()); });
    forFile(group.back().file, [&] { dataToDisk(group.back().file.file.get()); });
    for (Waiting& waiting : group)
        putInPlace(waiting.file);
}

// Its pages are clean once on disk and are dropped from the page cache.
void FileDelivery::putInPlace(CopiedFile& file)
{
    forFile(file, [&] {
        posix_fadvise(file.file.get(), 0, 0, POSIX_FADV_DONTNEED);
        file.file.close();
        fs::rename(file.side, file.destination);
    });
    for (fs::path folder = file.destination.parent_path(); changedFolders_.insert(folder).second && folder != top_;)
        folder = folder.parent_path();
}

// A new folder's own entry is in its parent: every folder from the
// destinations up to the top is synced.
void FileDelivery::syncFolders()
{
    std::set<fs::path> folders = std::move(changedFolders_);
    changedFolders_.clear();
    for (const fs::path& folder : folders)
        syncFolder(folder);
}

}  // namespace korv
