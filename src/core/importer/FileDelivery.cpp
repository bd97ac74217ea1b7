#include "importer/FileDelivery.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include "importer/ImportTexts.h"
#include "importer/Importer.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

// A copy waits until this many bytes more have been taken (the write-behind
// has written it out by then), or until this many copies wait, which then
// all go in place together.
constexpr long long lag = 64LL << 20;
constexpr std::size_t batchFiles = 64;

void dataToDisk(int fd)
{
    while (fdatasync(fd) != 0)
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category());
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

// Side files are named by a counter, so a waiting copy never shares a name.
fs::path FileDelivery::sideFile() const
{
    return sideFolder_ / std::to_string(nextSide_);
}

void FileDelivery::add(CopiedFile file, long long size)
{
    ++nextSide_;
    taken_ += size;
    waiting_.push_back({std::move(file), taken_});
    if (waiting_.size() >= batchFiles) {
        while (!waiting_.empty())
            deliverOldest();
    }
    while (!waiting_.empty() && waiting_.front().endsAt + lag <= taken_)
        deliverOldest();
}

void FileDelivery::finish()
{
    while (!waiting_.empty())
        deliverOldest();
    syncFolders();
}

void FileDelivery::salvage() noexcept
{
    for (Waiting& waiting : waiting_) {
        try {
            deliver(waiting.file);
        } catch (const std::exception&) {
        }
    }
    waiting_.clear();
    try {
        syncFolders();
    } catch (const std::exception&) {
    }
}

void FileDelivery::deliverOldest()
{
    Waiting oldest = std::move(waiting_.front());
    waiting_.pop_front();
    deliver(oldest.file);
}

// Its pages are clean once on disk and are dropped from the page cache.
void FileDelivery::deliver(CopiedFile& file)
{
    try {
        dataToDisk(file.file.get());
        posix_fadvise(file.file.get(), 0, 0, POSIX_FADV_DONTNEED);
        file.file.close();
        fs::rename(file.side, file.destination);
    } catch (const std::system_error& error) {
        throw Importer::Failure(ImportTexts::couldNotCopy(file.name, error.code().message()));
    }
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
