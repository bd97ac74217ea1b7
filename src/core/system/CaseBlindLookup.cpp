/*
 * Resolves names in any letter case against what is on disk. The path lookup passes each
 * component's match to the next call as its folder, so the first component without a match ends
 * the search.
 */
#include "core/system/CaseBlindLookup.h"

#include <sstream>
#include <system_error>

#include "core/system/UpperCase.h"

namespace korv {

std::optional<std::filesystem::path> entryIgnoringCase(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code error;
    if (std::filesystem::exists(folder / name, error))
        return folder / name;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return std::nullopt;
    const std::string wanted = upperCased(name);
    // A failed increment yields the end iterator, so a listing error midway counts as no match.
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string entryName = entries->path().filename().string();
        if (upperCased(entryName) == wanted)
            return folder / entryName;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> pathIgnoringCase(const std::filesystem::path& folder, const std::string& relative)
{
    std::filesystem::path found = folder;
    std::istringstream components(relative);
    for (std::string component; std::getline(components, component, '/');) {
        // Leading and doubled slashes give empty components: "/a//b" looks up a, then b.
        if (component.empty())
            continue;
        auto next = entryIgnoringCase(found, component);
        if (!next)
            return std::nullopt;
        found = *next;
    }
    return found;
}

}  // namespace korv
