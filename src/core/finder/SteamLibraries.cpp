/*
 * Parses the text into a tree, finds its libraryfolders block and collects a path from each
 * numbered entry; without that block the list is empty.
 */
#include "core/finder/SteamLibraries.h"

#include <algorithm>

#include "core/finder/Vdf.h"

namespace korv {

namespace {

// Libraries are numbered; the other keys beside them are Steam's statistics.
bool isNumber(const std::string& key)
{
    // The test for empty is needed because all_of is true for an empty range.
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string libraryPath(const VdfEntry& library)
{
    // Both "1" "/games" and "1" { "path" "/games" } give /games. A block without a usable path
    // gives an empty text, which the caller skips.
    if (!library.block)
        return library.value;
    const VdfEntry* path = findVdfEntry(library.children, "path");
    return path && !path->block ? path->value : std::string();
}

}  // namespace

std::vector<std::filesystem::path> steamLibraries(std::string_view libraryFolders)
{
    const std::vector<VdfEntry> entries = parseVdf(libraryFolders);
    const VdfEntry* folders = findVdfEntry(entries, "libraryfolders");
    if (!folders)
        return {};
    std::vector<std::filesystem::path> libraries;
    for (const VdfEntry& library : folders->children) {
        if (!isNumber(library.key))
            continue;
        if (std::string path = libraryPath(library); !path.empty())
            libraries.emplace_back(std::move(path));
    }
    return libraries;
}

}  // namespace korv
