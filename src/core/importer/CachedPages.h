#pragma once

#include <vector>

namespace korv {

// Which pages of a range of a file the page cache held before a copy read
// them, so the copy can drop what it brought in and leave the pages the
// user's own work had cached.
class CachedPages {
public:
    // Notes the cached pages of fd's range [start, start + length); start
    // is a multiple of the page size.
    CachedPages(int fd, long long start, long long length);

    // Drops from the page cache the range's pages that were not cached when
    // noted: all of them when that could not be read.
    void dropTheOthers() const;

private:
    void drop(long long firstPage, long long endPage) const;

    int fd_;
    long long start_;
    long long length_;
    std::vector<unsigned char> cached_;  // a byte per page, empty when unknown
};

}  // namespace korv
