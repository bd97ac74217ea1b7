#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/gamedata/GameFiles.h"

namespace korv {

// One planned copy; size is the source's size when planned, 0 when unreadable.
// The locations are plain path strings: a plan holds thousands of them, and
// a std::filesystem::path splits itself into components when made.
struct CopyItem {
    std::string source;
    std::string destination;
    long long size = 0;
};

// What a copy of the collection offers: the titles found, in catalogue
// order, and every copy in plan order (shared files, then per title its
// textures, videos and classic files).
struct ImportPlan {
    std::vector<const Title*> titles;
    std::vector<CopyItem> items;
};

// Plans the import of the collection's source "Data" folder into the
// target "Data" folder. The walk of a classic folder never enters one of
// ownFolders (the program's own folders, which may lie inside the copy),
// whatever path leads there, and no entry named as a side file (SideFiles)
// is planned. Throws Importer::Failure when required shared
// files are missing or no title is there. Touches nothing.
ImportPlan planImport(const std::filesystem::path& sourceData, const std::filesystem::path& targetData,
                      const std::vector<std::filesystem::path>& ownFolders);

// What an import of the source "Data" folder would find, without planning
// it: the required shared files that are not there, in catalogue order, and
// the titles that are, in catalogue order.
std::vector<std::string> missingSharedFiles(const std::filesystem::path& sourceData);
std::vector<const Title*> titlesIn(const std::filesystem::path& sourceData);

}  // namespace korv
