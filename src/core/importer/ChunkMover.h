#pragma once

#include <optional>
#include <vector>

#include "core/importer/CachedPages.h"

namespace korv {

class WriteBehind;

// Moves the bytes of one open file into another at the same offsets, a
// chunk at a time: in the kernel (copy_file_range) where it can, through a
// small buffer (pread/pwrite) where the kernel refuses. With a write-behind
// (a large copy), the destination's pages are handed to it and the source's
// pages the copy brought into the page cache are dropped, the ones cached
// before kept; a small copy drops nothing.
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
    std::optional<CachedPages> cachedBefore_;  // the source's, noted before its first chunk
};

}  // namespace korv
