#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korv {

// One entry of a VDF text: a key with either a text value or a block of
// entries of its own.
struct VdfEntry {
    std::string key;
    std::string value;               // empty for a block
    std::vector<VdfEntry> children;  // the block's entries
    bool block = false;

    bool operator==(const VdfEntry&) const = default;
};

// Reads the text format Steam keeps its settings in: keys and values in
// double quotes (or bare words), blocks in braces, backslash escapes inside
// quotes and "//" comments to the end of the line. A malformed text yields
// the entries read before the fault, open blocks with what they held so far.
std::vector<VdfEntry> parseVdf(std::string_view text);

// The first entry called key, in any letter case.
const VdfEntry* findVdfEntry(const std::vector<VdfEntry>& entries, std::string_view key);

}  // namespace korv
