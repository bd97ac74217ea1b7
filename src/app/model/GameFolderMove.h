#pragma once

#include <filesystem>

#include "system/Result.h"

namespace korv {

// Moves the game-files folder from to parent / "Game", or says why it has
// not. A destination that exists already is
// refused. Across volumes the folder is copied beside its destination under
// a temporary name and renamed into place once complete, so a failure (or a
// crash) never leaves a half-copied "Game" folder; the old folder is removed
// only after the copy is complete.
Result<> moveGameFolder(const std::filesystem::path& from, const std::filesystem::path& parent);

}  // namespace korv
