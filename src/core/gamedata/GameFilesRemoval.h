#pragma once

#include <filesystem>
#include <optional>

#include "core/gamedata/FolderRemoval.h"
#include "core/system/Result.h"

namespace korv {

// Removes the game-files folder gameFolder whole, on its own volume
// (removeOnItsVolume), holding its game-files lock meanwhile: the first
// entry that stayed, or none. Refused before anything is touched, with the
// text for the user, when the lock cannot be had.
Result<std::optional<Leftover>> removeGameFiles(const std::filesystem::path& gameFolder);

}  // namespace korv
