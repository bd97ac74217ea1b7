#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace korv {

// The library folders that a Steam libraryfolders.vdf lists, in file order:
// in the current layout each library is a numbered block with a "path"
// key, in the older one the path is the value of the library's number.
std::vector<std::filesystem::path> steamLibraries(std::string_view libraryFolders);

}  // namespace korv
