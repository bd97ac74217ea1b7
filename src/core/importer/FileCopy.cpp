#include "importer/FileCopy.h"

#include <fcntl.h>

#include "importer/ChunkMover.h"
#include "importer/FileDescriptor.h"
#include "importer/ImportTexts.h"
#include "importer/Importer.h"

namespace korv {

namespace fs = std::filesystem;

void copyFile(const fs::path& source, const fs::path& destination, const std::function<void(long long)>& progress,
              const std::function<bool()>& cancelled, WriteBehind& writeBehind)
{
    fs::path partial = destination;
    partial += ".partial";
    std::error_code ignored;
    fs::remove(partial, ignored);

    FileDescriptor input(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!input.valid())
        throw Importer::Failure(ImportTexts::couldNotCopy(source.filename().string()));
    FileDescriptor output(open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!output.valid())
        throw Importer::Failure(ImportTexts::couldNotCopy(source.filename().string()));

    ChunkMover mover(input.get(), output.get(), writeBehind);
    for (;;) {
        if (cancelled()) {
            fs::remove(partial, ignored);
            throw Importer::Failure(ImportTexts::cancelled());
        }
        long long moved = mover.move(copyChunkSize);
        if (moved == 0)
            break;
        progress(moved);
    }
    output.close();
    fs::remove(destination, ignored);
    fs::rename(partial, destination);
}

}  // namespace korv
