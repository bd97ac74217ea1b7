#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korv {

// Moves the game-files folder from to parent / "Game". Returns none when it
// has moved, or the reason it has not. A destination that exists already is
// refused. Across volumes the folder is copied beside its destination under
// a temporary name and renamed into place once complete, so a failure (or a
// crash) never leaves a half-copied "Game" folder; the old folder is removed
// only after the copy is complete.
std::optional<std::string> moveGameFolder(const std::filesystem::path& from, const std::filesystem::path& parent);

}  // namespace korv
