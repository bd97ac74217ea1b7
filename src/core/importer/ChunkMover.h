#pragma once

#include <vector>

namespace korv {

// Moves the bytes of one open file into another at the same offsets, a
// chunk at a time: in the kernel (copy_file_range) where it can, through a
// small buffer (pread/pwrite) where the kernel refuses. Behind the moved
// bytes it writes the destination back and drops both files' pages from
// the page cache, so a large copy neither floods the cache nor leaves a
// mountain of dirty pages for later.
class ChunkMover {
public:
    ChunkMover(int source, int destination) : source_(source), destination_(destination) {}

    // Moves up to limit bytes from the current offset on and returns how
    // many; 0 means the source has ended. Throws std::system_error.
    long long move(long long limit);

private:
    long long moveOnce(long long limit);
    long long copyInKernel(long long limit);
    long long copyThroughBuffer(long long limit);
    void writeBehind(long long start, long long length);

    int source_;
    int destination_;
    long long offset_ = 0;
    bool inKernel_ = true;
    std::vector<char> buffer_;
    long long previousStart_ = 0;
    long long previousLength_ = 0;
};

}  // namespace korv
