#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>

namespace korv {

// Limits on a search for the collection's root, for searches the user did
// not ask for: the finder's look through the folders where copies usually are.
struct RootSearchBounds {
    // Folders tested below the chosen folder before the search gives up.
    std::size_t folderLimit = std::numeric_limits<std::size_t>::max();
    // Asked before each entry is looked at; true ends the search.
    std::function<bool()> stop;
    // A root that does not count: it is neither returned nor searched below.
    std::function<bool(const std::filesystem::path&)> ignore;
};

// Importer::findRoot within bounds: none as well when a bound ends the search.
std::optional<std::filesystem::path> findRootWithin(const std::filesystem::path& folder,
                                                    const RootSearchBounds& bounds);

}  // namespace korv
