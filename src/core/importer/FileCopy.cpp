/*
 * Makes one complete copy of a planned file. copyFile opens the source and takes its size and time
 * from that same descriptor, creates the side file, then lets copyContent drive a ChunkMover until
 * the planned size is reached or the source ends. The result still holds the side file open, so
 * whoever takes it closes it and learns of a failed close. System errors leave here as
 * Importer::Failure with the source's name.
 */
#include "core/importer/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <system_error>

#include "core/importer/ChunkMover.h"
#include "core/importer/ImportPlan.h"
#include "core/importer/ImportTexts.h"
#include "core/importer/Importer.h"
#include "core/importer/SideFiles.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

// Opens the source without waiting (a FIFO would wait for a writer) and
// keeps it only when it is a regular file; status gets its properties.
FileDescriptor openRegularFile(const fs::path& source, struct stat& status)
{
    FileDescriptor input(open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!input.valid() || fstat(input.get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw Importer::Failure(ImportTexts::couldNotCopy(source.filename().string()));
    return input;
}

// The time is compared to the nanosecond, as a rewrite within the same second can leave the size
// equal.
bool sameSizeAndTime(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Copies the content chunk by chunk and checks that the source did not
// change meanwhile.
void copyContent(const CopyItem& item, const std::string& name, int input, int output, const struct stat& opened,
                 const std::function<void(long long)>& progress, const std::function<bool()>& cancelled,
                 WriteBehind& writeBehind)
{
    long long copied = 0;
    try {
        ChunkMover mover(input, output, item.size >= writtenBehindFrom ? &writeBehind : nullptr);
        for (;;) {
            if (cancelled())
                throw Importer::Failure(ImportTexts::cancelled());
            // At the planned size the limit becomes 0, move returns 0 and the loop ends:
            // 20,000,000 bytes go as 8,388,608, 8,388,608 and 3,222,784. Cancellation is asked
            // once more before that last, empty move.
            long long moved = mover.move(std::min(copyChunkSize, item.size - copied));
            if (moved == 0)
                break;
            copied += moved;
            progress(moved);
        }
    } catch (const std::system_error& error) {
        throw Importer::Failure(ImportTexts::couldNotCopy(name, error.code().message()));
    }
    struct stat after {};
    // The count is checked against the opened size too: a source that grew between planning and
    // opening is cut at its planned size and fails here.
    if (fstat(input, &after) != 0 || copied != opened.st_size || !sameSizeAndTime(opened, after))
        throw Importer::Failure(ImportTexts::changedWhileCopied(name));
}

}  // namespace

CopiedFile copyFile(const CopyItem& item, const fs::path& side, const std::function<void(long long)>& progress,
                    const std::function<bool()>& cancelled, WriteBehind& writeBehind)
{
    const fs::path source(item.source);
    const std::string name = source.filename().string();
    struct stat opened {};
    FileDescriptor input = openRegularFile(source, opened);
    FileDescriptor output(open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!output.valid())
        throw Importer::Failure(ImportTexts::couldNotCopy(name));

    removedOnFailure(
        side, [&] { copyContent(item, name, input.get(), output.get(), opened, progress, cancelled, writeBehind); });
    return {std::move(output), side, fs::path(item.destination), name};
}

}  // namespace korv
