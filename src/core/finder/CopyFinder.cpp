/*
 * Looks for copies of the game in a list of candidate places within a fixed time. find() builds
 * one set of bounds whose stop test serves the listing of places, the search inside each and the
 * loop itself, so all three share a single deadline. Copies found before it are returned even when
 * the search is cut short.
 */
#include "core/finder/CopyFinder.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <optional>
#include <set>
#include <system_error>

#include "core/finder/CopyPlaces.h"
#include "core/finder/PlatformPlaces.h"
#include "core/importer/ImportPlan.h"
#include "core/importer/RootSearch.h"
#include "core/system/UserFolders.h"

namespace korv {

namespace {

namespace fs = std::filesystem;

std::string userName()
{
    if (const char* value = std::getenv("USER"); value && *value)
        return value;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name)
        return entry->pw_name;
    return {};
}

fs::path realPath(const fs::path& path)
{
    std::error_code error;
    fs::path real = fs::weakly_canonical(path, error);
    // On failure the path stays as given, so comparisons fall back to its spelling.
    return error ? path : real;
}

}  // namespace

CopyFinder::Setting CopyFinder::settingForThisUser(const fs::path& ownGameFolder)
{
    return {.home = UserFolders::home(),
            .driveFolders = PlatformPlaces::driveFolders(userName()),
            .ownGameFolder = ownGameFolder};
}

CopyFinder::CopyFinder(Setting setting, Clock clock) : setting_(std::move(setting)), clock_(std::move(clock)) {}

std::vector<FoundCopy> CopyFinder::find() const
{
    const auto deadline = clock_() + budget;
    bool late = false;  // once past the deadline, the clock need not be read again
    const fs::path own = realPath(setting_.ownGameFolder);
    const RootSearchBounds bounds{
        .folderLimit = folderLimit,
        .stop = [&] { return late = late || clock_() >= deadline; },
        .ignore = [&](const fs::path& root) { return realPath(root) == own; },
    };
    std::set<fs::path> seen;
    std::vector<FoundCopy> copies;
    for (const fs::path& place : copyPlaces(setting_, bounds.stop)) {
        if (bounds.stop())
            break;
        auto root = findRootWithin(place, bounds);
        if (!root)
            continue;
        fs::path real = realPath(*root);
        // Two places can lead to the same folder through a link; the first keeps its position and
        // later ones add nothing.
        if (seen.insert(real).second)
            copies.push_back({real, titlesIn(real / "Data"), missingSharedFiles(real / "Data")});
    }
    return copies;
}

}  // namespace korv
