#include "core/importer/CachedPages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>

namespace korv {

namespace {

long long pageSize() { return sysconf(_SC_PAGESIZE); }

// Pages asked about at a time, so the answer needs only a small buffer.
constexpr long long piecePages = 2048;

}  // namespace

// Mapping the file reads nothing: mincore tells which of its pages the
// page cache holds without faulting any in.
CachedPages::CachedPages(int fd, long long length) : fd_(fd)
{
    if (length <= 0)
        return;
    void* mapped = mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        return;
    const long long pages = (length + pageSize() - 1) / pageSize();
    std::vector<unsigned char> piece(static_cast<size_t>(piecePages));
    for (long long first = 0; first < pages; first += piecePages) {
        const long long count = std::min(piecePages, pages - first);
        char* at = static_cast<char*>(mapped) + first * pageSize();
        if (mincore(at, static_cast<size_t>(count * pageSize()), piece.data()) != 0) {
            cached_.clear();
            break;
        }
        for (long long page = 0; page < count; ++page)
            cached_.push_back((piece[static_cast<size_t>(page)] & 1) != 0);
    }
    munmap(mapped, static_cast<size_t>(length));
}

void CachedPages::dropTheOthers(long long start, long long length) const
{
    const long long end = (start + length + pageSize() - 1) / pageSize();
    for (long long page = start / pageSize(); page < end;) {
        while (page < end && wasCached(page))
            ++page;
        const long long first = page;
        while (page < end && !wasCached(page))
            ++page;
        if (page > first)
            drop(first, page);
    }
}

// A page past what was noted, or of a file whose pages could not be
// noted, counts as read in by the copy.
bool CachedPages::wasCached(long long page) const
{
    return page < static_cast<long long>(cached_.size()) && cached_[static_cast<size_t>(page)];
}

void CachedPages::drop(long long firstPage, long long endPage) const
{
    posix_fadvise(fd_, firstPage * pageSize(), (endPage - firstPage) * pageSize(), POSIX_FADV_DONTNEED);
}

}  // namespace korv
