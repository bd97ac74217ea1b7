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

// A batch is put in place when it holds this many files or bytes: small
// files share a journal commit, large ones go in place at once.
constexpr std::size_t batchFiles = 64;
constexpr long long batchBytes = 64LL << 20;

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
    batch_.clear();
    std::error_code ignored;
    fs::remove_all(sideFolder_, ignored);
}

fs::path FileDelivery::sideFile() const
{
    return sideFolder_ / std::to_string(batch_.size());
}

void FileDelivery::add(CopiedFile file, long long size)
{
    batch_.push_back(std::move(file));
    batchBytes_ += size;
    if (batch_.size() >= batchFiles || batchBytes_ >= batchBytes)
        deliverBatch();
}

void FileDelivery::finish()
{
    deliverBatch();
    syncFolders();
}

void FileDelivery::salvage() noexcept
{
    for (CopiedFile& file : batch_) {
        try {
            deliver(file);
        } catch (const std::exception&) {
        }
    }
    batch_.clear();
    try {
        syncFolders();
    } catch (const std::exception&) {
    }
}

void FileDelivery::deliverBatch()
{
    std::vector<CopiedFile> batch = std::move(batch_);
    batch_.clear();
    batchBytes_ = 0;
    for (CopiedFile& file : batch)
        deliver(file);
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
