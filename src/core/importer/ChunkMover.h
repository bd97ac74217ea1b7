#pragma once

#include <vector>

namespace korv {

class WriteBehind;

// Moves the bytes of one open file into another at the same offsets, a
// chunk at a time: in the kernel (copy_file_range) where it can, through a
// small buffer (pread/pwrite) where the kernel refuses. The source's pages
// are dropped from the page cache as they are read, the destination's are
// handed to the write-behind, when there is one.
class ChunkMover {
public:
    ChunkMover(int source, int destination, WriteBehind* writeBehind)
        : source_(source), destination_(destination), writeBehind_(writeBehind)
    {
    }

    // Moves up to limit bytes from the current offset on and returns how
    // many; 0 means the source has ended. Throws std::system_error.
    long long move(long long limit);

private:
    long long moveOnce(long long limit);
    long long copyInKernel(long long limit);
    long long copyThroughBuffer(long long limit);

    int source_;
    int destination_;
    WriteBehind* writeBehind_;
    long long offset_ = 0;
    bool inKernel_ = true;
    std::vector<char> buffer_;
};

}  // namespace korv
