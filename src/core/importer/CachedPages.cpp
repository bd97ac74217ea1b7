#include "importer/CachedPages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace korv {

namespace {

long long pageSize() { return sysconf(_SC_PAGESIZE); }

}  // namespace

// Mapping the range reads nothing: mincore tells which of its pages the
// page cache holds without faulting any in.
CachedPages::CachedPages(int fd, long long start, long long length) : fd_(fd), start_(start), length_(length)
{
    if (length <= 0)
        return;
    void* mapped = mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_SHARED, fd, start);
    if (mapped == MAP_FAILED)
        return;
    cached_.resize(static_cast<size_t>((length + pageSize() - 1) / pageSize()));
    if (mincore(mapped, static_cast<size_t>(length), cached_.data()) != 0)
        cached_.clear();
    munmap(mapped, static_cast<size_t>(length));
}

void CachedPages::dropTheOthers() const
{
    if (length_ <= 0)
        return;
    const long long pages = (length_ + pageSize() - 1) / pageSize();
    if (cached_.empty()) {
        drop(0, pages);
        return;
    }
    for (long long page = 0; page < pages;) {
        while (page < pages && (cached_[static_cast<size_t>(page)] & 1) != 0)
            ++page;
        const long long first = page;
        while (page < pages && (cached_[static_cast<size_t>(page)] & 1) == 0)
            ++page;
        if (page > first)
            drop(first, page);
    }
}

void CachedPages::drop(long long firstPage, long long endPage) const
{
    posix_fadvise(fd_, start_ + firstPage * pageSize(), (endPage - firstPage) * pageSize(), POSIX_FADV_DONTNEED);
}

}  // namespace korv
