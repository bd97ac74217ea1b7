/*
 * Looks up the catalogue's names in a Data folder and condenses the findings into one snapshot.
 * The readiness questions read only that snapshot, so they touch no disk and go stale when the
 * folder changes. A new evaluation is needed after each change.
 */
#include "core/gamedata/GameState.h"

#include <system_error>

#include "core/gamedata/Places.h"
#include "core/system/CaseBlindLookup.h"

namespace korv {

namespace {

bool present(const std::filesystem::path& path)
{
    // With the error code nothing is thrown: a path that cannot be examined counts as absent, as
    // does a link whose target is gone.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The importer keeps the on-disk letter case of a title's classic files, so
// on a case-sensitive disk a landmark may be stored as, say, cd1/tarvek.mix.
bool hasLandmark(const std::filesystem::path& classic, const std::string& landmark)
{
    return present(classic / landmark) || pathIgnoringCase(classic, landmark).has_value();
}

bool hasAllLandmarks(const std::filesystem::path& classic, const Title& title)
{
    for (const std::string& landmark : title.landmarks)
        if (!hasLandmark(classic, landmark))
            return false;
    return true;
}

}  // namespace

GameState GameState::current() { return of(Places::gameData()); }

GameState GameState::of(const std::filesystem::path& data)
{
    GameState state;
    for (const std::string& name : GameFiles::required())
        if (!present(data / name))
            state.missing.push_back(name);
    for (const Title& title : GameFiles::titles()) {
        if (present(data / title.textures) && hasAllLandmarks(data / title.classicFolder, title))
            state.installed.insert(title.key);
        if (present(data / title.movies))
            state.videos.insert(title.key);
    }
    // One required file is enough: with 3 required, 2 missing gives true. With all 3 missing, an
    // installed title still does, but videos alone do not.
    state.any = present(data) && (state.missing.size() < GameFiles::required().size() || !state.installed.empty());
    return state;
}

bool GameState::isReady(const Title& title) const { return missing.empty() && installed.contains(title.key); }

bool GameState::anyReady() const
{
    for (const Title& title : GameFiles::titles())
        if (isReady(title))
            return true;
    return false;
}

}  // namespace korv
