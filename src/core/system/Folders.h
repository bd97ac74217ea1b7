#pragma once

#include <filesystem>

#include "core/system/Result.h"

namespace korv {

// Creates folder with every missing folder above it; an existing folder is
// success. Housekeeping leaves the result alone: a folder that cannot be
// made shows later, where something is written into it.
Result<> createFolders(const std::filesystem::path& folder);

}  // namespace korv
