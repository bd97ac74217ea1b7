#pragma once

#include <filesystem>
#include <functional>

namespace korv {

class WriteBehind;

// Bytes per chunk: progress is reported and cancellation checked per chunk.
inline constexpr long long copyChunkSize = 8'388'608;

// Copies source to destination through destination + ".partial", chunk by
// chunk, and puts the new content in place only once it is complete and
// closed: destination never holds a half-written file. No attributes are
// carried over. progress gets the size of every chunk written; cancelled is
// asked before every chunk. Throws Importer::Failure when the copy cannot
// be set up or was cancelled, the platform's error otherwise. The written
// data goes to disk through writeBehind.
void copyFile(const std::filesystem::path& source, const std::filesystem::path& destination,
              const std::function<void(long long)>& progress, const std::function<bool()>& cancelled,
              WriteBehind& writeBehind);

}  // namespace korv
