#pragma once

#include <deque>

namespace korv {

// Writes copied data back to disk as an import goes and drops it from the
// page cache once it is there, across files, so a large import neither
// evicts the user's working set nor leaves gigabytes of dirty pages for a
// later sync. At most a few chunks are in flight at a time.
class WriteBehind {
public:
    WriteBehind() = default;
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Starts writing back this range of fd; settles the oldest ranges
    // beyond the window. Throws std::system_error on a write-back error.
    void add(int fd, long long start, long long length);

private:
    struct Range {
        int fd;  // a duplicate, so the range outlives the copy's own descriptor
        long long start;
        long long length;
    };
    void settle(const Range& range);

    std::deque<Range> pending_;
};

}  // namespace korv
