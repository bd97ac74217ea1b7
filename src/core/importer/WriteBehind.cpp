#include "core/importer/WriteBehind.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

namespace korv {

namespace {

// Ranges written back but not yet waited for: with 8 MiB chunks, 64 MiB.
constexpr size_t window = 8;

// Errors by which a file system says it has no write-back control.
bool unsupported(int error) { return error == ENOSYS || error == EINVAL || error == ESPIPE || error == EOPNOTSUPP; }

void syncRange(int fd, long long start, long long length, unsigned flags)
{
    while (sync_file_range(fd, start, length, flags) != 0) {
        if (errno == EINTR)
            continue;
        if (!unsupported(errno))
            throw std::system_error(errno, std::generic_category());
        return;
    }
}

}  // namespace

// The ranges still in flight are on the disk once the copies' sync is over:
// their pages go then too.
WriteBehind::~WriteBehind()
{
    for (const Range& range : pending_) {
        posix_fadvise(range.fd, range.start, range.length, POSIX_FADV_DONTNEED);
        close(range.fd);
    }
}

void WriteBehind::add(int fd, long long start, long long length)
{
    syncRange(fd, start, length, SYNC_FILE_RANGE_WRITE);
    int duplicate = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0) {
        settle({fd, start, length});
        return;
    }
    pending_.push_back({duplicate, start, length});
    while (pending_.size() > window) {
        Range oldest = pending_.front();
        pending_.pop_front();
        try {
            settle(oldest);
        } catch (...) {
            close(oldest.fd);
            throw;
        }
        close(oldest.fd);
    }
}

// Waits until the range is on disk, then lets its pages go.
void WriteBehind::settle(const Range& range)
{
    syncRange(range.fd, range.start, range.length,
              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    posix_fadvise(range.fd, range.start, range.length, POSIX_FADV_DONTNEED);
}

}  // namespace korv
