#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/system/FreeSpace.h"
#include "core/system/Result.h"

namespace korv {

// Moves the game-files folder from to parent / "Game" and stores parent as
// the folder that holds the game files, or says why it has not in the
// complete text for the user. It holds the game-files lock of both folders
// while it works, so that no other run writes either.
// Refused before anything is touched: a parent inside from (by its path or
// by where it really is), a destination that exists, another run holding
// either lock, too little room on another volume. Every step is in the
// move journal first, so a run killed at any moment leaves one complete
// copy that finishInterruptedMove() finds and points at: on one volume the
// folder is renamed; across volumes it is copied durably beside its
// destination, as ".Game.moving", renamed into place once complete, and
// only then is the old folder removed (what of it cannot be removed stays,
// and the move still holds). progress gets the copied fraction of a copy
// across volumes.
Result<> moveGameFolder(const std::filesystem::path& from, const std::filesystem::path& parent,
                        const std::function<void(double)>& progress, const FreeSpaceProbe& freeSpace = korv::freeSpace);

// Whether the "Game" folder gameFolder can be taken for the game files'
// folder as it is: it is not there, or empty, or holds only what the
// program puts there (Data with the catalogue's files and classic folders,
// the download's working folder). Removing the game files removes it whole.
bool canAdopt(const std::filesystem::path& gameFolder);

// At start: finishes a move that a killed run left in the journal, or
// undoes it when its copy was not complete; leaves a move alone while
// another run holds its locks. Failures are left for the next start.
void finishInterruptedMove();

}  // namespace korv
