#pragma once

#include <filesystem>
#include <vector>

#include "finder/CopyFinder.h"

namespace korv {

// The folders where a copy of the collection usually is, each named once by
// its real path, in search order: every game folder of every Steam library,
// the Program Files folders of every Windows compatibility prefix, and
// every mounted drive. Folders that do not exist are left out.
std::vector<std::filesystem::path> copyPlaces(const CopyFinder::Setting& setting);

}  // namespace korv
