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
