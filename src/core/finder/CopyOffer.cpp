/*
 * Picks one found copy in a single pass and returns a pointer into the caller's vector, so the
 * result is valid only while that vector stays unchanged.
 */
#include "core/finder/CopyOffer.h"

#include <algorithm>

namespace korv {

namespace {

bool wouldAddSomething(const FoundCopy& copy, const GameState& state)
{
    auto notReady = [&](const Title* title) { return !state.isReady(*title); };
    return copy.missingFiles.empty() && std::any_of(copy.titles.begin(), copy.titles.end(), notReady);
}

}  // namespace

const FoundCopy* copyToOffer(const std::vector<FoundCopy>& copies, const GameState& state)
{
    const FoundCopy* best = nullptr;
    // The strict comparison keeps the earlier copy on a tie: title counts 1, 2, 2 give the second
    // copy.
    for (const FoundCopy& copy : copies)
        if (wouldAddSomething(copy, state) && (!best || copy.titles.size() > best->titles.size()))
            best = &copy;
    return best;
}

}  // namespace korv
