#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "core/finder/CopyFinder.h"

namespace korv {

// The folders where a copy of the collection usually is, each named once by
// its real path, in search order: every game folder of every Steam library,
// the Program Files folders of every Windows compatibility prefix, and
// every mounted drive. Folders that do not exist are left out. Steam's list
// of libraries is read up to CopyFinder::fileLimit bytes, and only when it
// is a regular file.
//
// stop is asked as the listing goes, before each library and each folder
// entry; once it says true, the listing ends with the places named so far.
using CopyStop = std::function<bool()>;
std::vector<std::filesystem::path> copyPlaces(const CopyFinder::Setting& setting, const CopyStop& stop);

}  // namespace korv
