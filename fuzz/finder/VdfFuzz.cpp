// Feeds arbitrary text to the VDF reader. Whatever it reads must read back
// the same when written out again in quoted form, and the Steam library
// list must come out of the same text without fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/finder/SteamLibraries.h"
#include "core/finder/Vdf.h"

namespace {

using namespace korv;

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

void write(const std::vector<VdfEntry>& entries, std::string& out)
{
    for (const VdfEntry& entry : entries) {
        out += quoted(entry.key);
        if (entry.block) {
            out += " {\n";
            write(entry.children, out);
            out += "}\n";
        } else {
            out += ' ' + quoted(entry.value) + '\n';
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<VdfEntry> entries = parseVdf(text);
    std::string written;
    write(entries, written);
    if (parseVdf(written) != entries)
        std::abort();
    (void)steamLibraries(text);
    return 0;
}
