#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace korv {

// A copy under way waits in a side file beside its destination, in the same
// folder, under a hidden name the importer owns: the creates spread over the
// destination folders and each rename stays within its folder. No game file
// has such a name: a source so named is never copied, and a run removes the
// side files a killed run left in the folders it puts files in.

// The side file of the index-th copy of a run, which goes to destination
// (a path with a folder before its last separator).
std::filesystem::path sideFileOf(const std::string& destination, std::size_t index);

// Whether an entry of that name may be a side file, in any letter case
// (a folder of copies that older runs left is one too).
bool isSideName(std::string_view name);

// A run marks the data folder, on the disk, before it makes its first side
// file, and clears the mark once none of its side files is left. A run that
// finds the mark removes the side files below the data folder first (a
// killed run left them) and then the mark: only a run after a kill walks
// the folders for leftovers. The mark has a side file's name, so a move or
// a check of the game files passes it over as one, and the folder of side
// files that older runs kept there counts as a mark.
void markCopiesUnderWay(const std::filesystem::path& data);
void clearCopiesUnderWay(const std::filesystem::path& data);
void removeLeftoverSideFiles(const std::filesystem::path& data);

// Runs a step on a side file, which is removed when the step throws: what
// it holds will not be put in place.
template <typename Step>
void removedOnFailure(const std::filesystem::path& side, Step step)
{
    try {
        step();
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(side, ignored);
        throw;
    }
}

}  // namespace korv
