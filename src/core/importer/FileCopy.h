#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/system/FileDescriptor.h"

namespace korv {

struct CopyItem;
class WriteBehind;

// Bytes per chunk: progress is reported and cancellation checked per chunk.
inline constexpr long long copyChunkSize = 8'388'608;

// Copies smaller than this are not written back one by one: writing each
// costs more than its data, and the delivery's sync writes them together.
inline constexpr long long writtenBehindFrom = 65'536;

// A copy whose whole content is in its side file, still open, waiting to be
// put in its destination's place (FileDelivery).
struct CopiedFile {
    FileDescriptor file;
    std::filesystem::path side;
    std::filesystem::path destination;
    std::string name;  // the source's file name, as the user is told it
};

// Copies the item's source into the side file, chunk by chunk, and never
// more than the item's planned size. Only a regular file (or a link to one)
// is copied, and opening it never waits. progress gets the size of every
// chunk written; cancelled is asked before every chunk. No attributes are
// carried over; the written data goes to disk through writeBehind (from
// writtenBehindFrom bytes on).
// Throws Importer::Failure naming the file when it cannot be opened, is not
// a regular file, changed while it was copied, or a system error broke the
// copy, and when the copy was cancelled; the side file it made is then removed.
CopiedFile copyFile(const CopyItem& item, const std::filesystem::path& side,
                    const std::function<void(long long)>& progress, const std::function<bool()>& cancelled,
                    WriteBehind& writeBehind);

}  // namespace korv
