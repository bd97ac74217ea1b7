#include "importer/ChunkMover.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace korv {

namespace {

// Pieces of this size beat one large read and write of the whole chunk.
constexpr long long bufferSize = 512 * 1024;

[[noreturn]] void fail(int error)
{
    throw std::system_error(error, std::generic_category());
}

// Errors by which the kernel says it cannot copy these two files itself.
bool kernelRefuses(int error)
{
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL || error == EPERM;
}

// Errors by which a file system says it has no write-back control.
bool unsupported(int error)
{
    return error == ENOSYS || error == EINVAL || error == ESPIPE || error == EOPNOTSUPP;
}

void syncRange(int fd, long long start, long long length, unsigned flags)
{
    while (sync_file_range(fd, start, length, flags) != 0) {
        if (errno == EINTR)
            continue;
        if (!unsupported(errno))
            fail(errno);
        return;
    }
}

}  // namespace

long long ChunkMover::move(long long limit)
{
    const long long start = offset_;
    while (offset_ - start < limit) {
        long long moved = moveOnce(limit - (offset_ - start));
        if (moved == 0)
            break;
        offset_ += moved;
    }
    if (offset_ > start)
        writeBehind(start, offset_ - start);
    return offset_ - start;
}

long long ChunkMover::moveOnce(long long limit)
{
    if (inKernel_) {
        long long moved = copyInKernel(limit);
        if (moved >= 0)
            return moved;
        inKernel_ = false;
    }
    return copyThroughBuffer(limit);
}

// The count moved, or -1 when the kernel refuses to copy these files.
long long ChunkMover::copyInKernel(long long limit)
{
    for (;;) {
        off64_t in = offset_;
        off64_t out = offset_;
        ssize_t moved = copy_file_range(source_, &in, destination_, &out, static_cast<size_t>(limit), 0);
        if (moved >= 0)
            return moved;
        if (errno == EINTR)
            continue;
        if (kernelRefuses(errno))
            return -1;
        fail(errno);
    }
}

long long ChunkMover::copyThroughBuffer(long long limit)
{
    buffer_.resize(bufferSize);
    ssize_t read;
    do {
        read = pread(source_, buffer_.data(), static_cast<size_t>(std::min(limit, bufferSize)), offset_);
    } while (read < 0 && errno == EINTR);
    if (read < 0)
        fail(errno);
    for (ssize_t written = 0; written < read;) {
        ssize_t count = pwrite(destination_, buffer_.data() + written, static_cast<size_t>(read - written),
                               offset_ + written);
        if (count < 0 && errno != EINTR)
            fail(errno);
        if (count > 0)
            written += count;
    }
    return read;
}

// Starts writing this chunk back, then waits for the chunk before it and
// drops it from the cache: at most two chunks are in flight at a time.
void ChunkMover::writeBehind(long long start, long long length)
{
    syncRange(destination_, start, length, SYNC_FILE_RANGE_WRITE);
    if (previousLength_ > 0) {
        syncRange(destination_, previousStart_, previousLength_,
                  SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        posix_fadvise(destination_, previousStart_, previousLength_, POSIX_FADV_DONTNEED);
    }
    posix_fadvise(source_, start, length, POSIX_FADV_DONTNEED);
    previousStart_ = start;
    previousLength_ = length;
}

}  // namespace korv
