#include "core/importer/ChunkMover.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "core/importer/CachedPages.h"
#include "core/importer/WriteBehind.h"

namespace korv {

namespace {

// Pieces of this size beat one large read and write of the whole chunk.
constexpr long long bufferSize = 512 * 1024;

[[noreturn]] void fail(int error) { throw std::system_error(error, std::generic_category()); }

// Errors by which the kernel says it cannot copy these two files itself.
bool kernelRefuses(int error)
{
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL || error == EPERM;
}

}  // namespace

long long ChunkMover::move(long long limit)
{
    const long long start = offset_;
    // The whole source is noted before its first read: the kernel's
    // read-ahead for a chunk reaches far into the ones after it.
    if (writeBehind_ && !cachedBefore_) {
        struct stat status {};
        cachedBefore_.emplace(source_, fstat(source_, &status) == 0 ? static_cast<long long>(status.st_size) : 0);
    }
    while (offset_ - start < limit) {
        long long moved = moveOnce(limit - (offset_ - start));
        if (moved == 0)
            break;
        offset_ += moved;
    }
    if (offset_ > start && writeBehind_) {
        cachedBefore_->dropTheOthers(start, offset_ - start);
        writeBehind_->add(destination_, start, offset_ - start);
    }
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
        ssize_t count =
            pwrite(destination_, buffer_.data() + written, static_cast<size_t>(read - written), offset_ + written);
        if (count < 0 && errno != EINTR)
            fail(errno);
        if (count > 0)
            written += count;
    }
    return read;
}

}  // namespace korv
