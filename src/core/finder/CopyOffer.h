#pragma once

#include <vector>

#include "core/finder/CopyFinder.h"
#include "core/gamedata/GameState.h"

namespace korv {

// The found copy worth offering while the game files are as state says: one
// that an import would take (every required shared file there) and that
// holds a title not ready yet. Of several, the one with the most titles,
// the first found of those; none when no copy would add anything.
const FoundCopy* copyToOffer(const std::vector<FoundCopy>& copies, const GameState& state);

}  // namespace korv
