/*
 * Turns a home folder and the drive folders into one list of real folders to search. Steam's
 * library lists are read and resolved first, and the game folders of those libraries lead the
 * result; prefixes and drives follow. Two FolderSets work apart: one keeps a library from being
 * listed twice, the other keeps a place from being returned twice. The same stop is handed down to
 * the listing loops, so a late stop shortens the result without an error.
 */
#include "core/finder/CopyPlaces.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "core/finder/PlatformPlaces.h"
#include "core/finder/SteamLibraries.h"
#include "core/system/FileDescriptor.h"

namespace korv {

namespace {

namespace fs = std::filesystem;

// Visible subfolders of folder, by name: those listed before stop says so.
std::vector<fs::path> subfolders(const fs::path& folder, const CopyStop& stop)
{
    std::vector<fs::path> found;
    std::error_code error;
    // A folder that cannot be opened, or an error midway, ends the loop quietly and keeps the
    // names read until then.
    for (fs::directory_iterator entries(folder, error); !error && entries != fs::directory_iterator() && !stop();
         entries.increment(error)) {
        // A separate error code, so that an entry whose kind cannot be read is skipped without
        // ending the loop.
        std::error_code kindError;
        if (!entries->path().filename().string().starts_with('.') && entries->is_directory(kindError))
            found.push_back(entries->path());
    }
    // The system lists entries in no fixed order; sorting makes the search order repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// The first CopyFinder::fileLimit bytes of a regular file; nothing for any
// other kind. Opened without waiting, so that a FIFO cannot hold the search.
std::string fileStart(const fs::path& file)
{
    FileDescriptor in(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    // fstat asks about the descriptor already open, so the kind checked is that of the very file
    // read below.
    if (!in.valid() || fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    std::string text(CopyFinder::fileLimit, '\0');
    std::size_t have = 0;
    while (have < text.size()) {
        const ssize_t got = read(in.get(), text.data() + have, text.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file; an error ends the reading too and keeps the bytes that came
        // before it.
        if (got <= 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    text.resize(have);
    return text;
}

// Existing folders by real path, each taken once.
class FolderSet {
public:
    // The folder's real path when it exists and is new; none otherwise.
    std::optional<fs::path> take(const fs::path& folder)
    {
        std::error_code error;
        fs::path real = fs::canonical(folder, error);
        // The insertion comes last, so only existing folders are remembered. A link and its target
        // have one real path, so whichever comes second is refused.
        if (error || !fs::is_directory(real, error) || !seen_.insert(real).second)
            return std::nullopt;
        return real;
    }

private:
    std::set<fs::path> seen_;
};

// Each Steam folder is a library itself and lists the others.
std::vector<fs::path> steamLibraryFolders(const fs::path& home, const CopyStop& stop)
{
    FolderSet taken;
    std::vector<fs::path> libraries;
    auto add = [&](const fs::path& library) {
        if (auto real = taken.take(library))
            libraries.push_back(*real);
    };
    for (const fs::path& steam : PlatformPlaces::steamFolders(home)) {
        add(steam);
        // A missing list gives empty text and so no libraries. One cut at the limit still gives
        // the libraries read before the cut, as parseVdf keeps those.
        for (const fs::path& library : steamLibraries(fileStart(steam / "steamapps/libraryfolders.vdf"))) {
            if (stop())
                return libraries;
            add(library);
        }
    }
    return libraries;
}

std::vector<fs::path> prefixes(const fs::path& home, const CopyStop& stop)
{
    // Added without a check: when it does not exist, its Program Files folders are dropped by
    // take() in copyPlaces.
    std::vector<fs::path> found{home / ".wine"};
    for (const fs::path& bottles : PlatformPlaces::bottleFolders(home))
        for (const fs::path& bottle : subfolders(bottles, stop))
            found.push_back(bottle);
    return found;
}

}  // namespace

std::vector<fs::path> copyPlaces(const CopyFinder::Setting& setting, const CopyStop& stop)
{
    FolderSet taken;
    std::vector<fs::path> places;
    auto add = [&](const fs::path& place) {
        if (auto real = taken.take(place))
            places.push_back(*real);
    };
    for (const fs::path& library : steamLibraryFolders(setting.home, stop))
        for (const fs::path& game : subfolders(library / "steamapps/common", stop))
            add(game);
    for (const fs::path& prefix : prefixes(setting.home, stop)) {
        add(prefix / "drive_c/Program Files");
        add(prefix / "drive_c/Program Files (x86)");
    }
    for (const fs::path& drives : setting.driveFolders)
        for (const fs::path& drive : subfolders(drives, stop))
            add(drive);
    return places;
}

}  // namespace korv
