#pragma once

#include <vector>

namespace korv {

// Which pages of a file the page cache held before a copy read it, so the
// copy can drop what it brought in (its own reads and the kernel's
// read-ahead for them) and leave the pages the user's own work had cached.
class CachedPages {
public:
    // Notes the cached pages of fd's first length bytes.
    CachedPages(int fd, long long length);

    // Drops from the page cache the pages of the range [start, start +
    // length) that were not cached when noted: all of them when that could
    // not be read. start is a multiple of the page size.
    void dropTheOthers(long long start, long long length) const;

private:
    bool wasCached(long long page) const;
    void drop(long long firstPage, long long endPage) const;

    int fd_;
    std::vector<bool> cached_;  // a bit per page, empty when unknown
};

}  // namespace korv
