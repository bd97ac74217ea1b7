/*
 * Stores one move as a flat record of NUL-ended fields and reads it back strictly. Writing and
 * clearing go through the durable file helpers, which throw on failure. Reading does not report
 * why it failed: a file that is absent, cut short, too large or of another shape gives no entry.
 */
#include "core/gamedata/MoveJournal.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "core/gamedata/DurableFiles.h"
#include "core/gamedata/Places.h"
#include "core/system/FileDescriptor.h"

namespace korv {

namespace {

namespace fs = std::filesystem;

// The record: a heading, the stage and the two paths, each ended by a NUL
// (a path may hold any other byte). Two paths never need more than this.
constexpr const char* heading = "korv-move-1";
constexpr std::size_t largestRecord = 65'536;

const char* stageName(MoveJournal::Stage stage) { return stage == MoveJournal::Stage::copied ? "copied" : "copying"; }

std::string recordOf(const MoveJournal::Entry& entry)
{
    std::string record;
    for (const std::string& field :
         {std::string(heading), std::string(stageName(entry.stage)), entry.from.string(), entry.parent.string()})
        record += field + '\0';
    return record;
}

// Text after the last NUL means a cut record, and then no field counts: "a", NUL, "b" ends with
// start at 2 but size 3, so the result is empty.
std::vector<std::string> fieldsOf(const std::string& record)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = record.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(record.substr(start, end - start));
    return start == record.size() ? fields : std::vector<std::string>{};
}

std::string readBounded(const fs::path& file)
{
    // O_NONBLOCK keeps the open from waiting for a writer should the path be a FIFO.
    const FileDescriptor input(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // The one byte beyond the limit tells a record of exactly 65,536 bytes, which is kept, from a
    // longer one, which is dropped whole below.
    std::string content(largestRecord + 1, '\0');
    std::size_t length = 0;
    while (input.valid() && length < content.size()) {
        const ssize_t got = ::read(input.get(), content.data() + length, content.size() - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        length += static_cast<std::size_t>(got);
    }
    content.resize(length > largestRecord ? 0 : length);
    return content;
}

}  // namespace

MoveJournal MoveJournal::usual() { return MoveJournal(Places::support() / "Game.move"); }

void MoveJournal::write(const Entry& entry) const { writeDurably(file_, recordOf(entry)); }

std::optional<MoveJournal::Entry> MoveJournal::read() const
{
    const std::vector<std::string> fields = fieldsOf(readBounded(file_));
    // Empty paths are refused here, so a caller never gets an entry without both folders.
    if (fields.size() != 4 || fields[0] != heading || fields[2].empty() || fields[3].empty())
        return std::nullopt;
    if (fields[1] != stageName(Stage::copying) && fields[1] != stageName(Stage::copied))
        return std::nullopt;
    return Entry{fields[2], fields[3], fields[1] == stageName(Stage::copied) ? Stage::copied : Stage::copying};
}

void MoveJournal::clear() const { removeDurably(file_); }

}  // namespace korv
