#include "finder/CopyPlaces.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "finder/PlatformPlaces.h"
#include "finder/SteamLibraries.h"

namespace korv {

namespace {

namespace fs = std::filesystem;

// Visible subfolders of folder, by name.
std::vector<fs::path> subfolders(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator entries(folder, error); !error && entries != fs::directory_iterator();
         entries.increment(error)) {
        std::error_code kindError;
        if (!entries->path().filename().string().starts_with('.') && entries->is_directory(kindError))
            found.push_back(entries->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string fileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Existing folders by real path, each taken once.
class FolderSet {
public:
    // The folder's real path when it exists and is new; none otherwise.
    std::optional<fs::path> take(const fs::path& folder)
    {
        std::error_code error;
        fs::path real = fs::canonical(folder, error);
        if (error || !fs::is_directory(real, error) || !seen_.insert(real).second)
            return std::nullopt;
        return real;
    }

private:
    std::set<fs::path> seen_;
};

// Each Steam folder is a library itself and lists the others.
std::vector<fs::path> steamLibraryFolders(const fs::path& home)
{
    FolderSet taken;
    std::vector<fs::path> libraries;
    auto add = [&](const fs::path& library) {
        if (auto real = taken.take(library))
            libraries.push_back(*real);
    };
    for (const fs::path& steam : PlatformPlaces::steamFolders(home)) {
        add(steam);
        for (const fs::path& library : steamLibraries(fileText(steam / "steamapps/libraryfolders.vdf")))
            add(library);
    }
    return libraries;
}

std::vector<fs::path> prefixes(const fs::path& home)
{
    std::vector<fs::path> found{home / ".wine"};
    for (const fs::path& bottles : PlatformPlaces::bottleFolders(home))
        for (const fs::path& bottle : subfolders(bottles))
            found.push_back(bottle);
    return found;
}

}  // namespace

std::vector<fs::path> copyPlaces(const CopyFinder::Setting& setting)
{
    FolderSet taken;
    std::vector<fs::path> places;
    auto add = [&](const fs::path& place) {
        if (auto real = taken.take(place))
            places.push_back(*real);
    };
    for (const fs::path& library : steamLibraryFolders(setting.home))
        for (const fs::path& game : subfolders(library / "steamapps/common"))
            add(game);
    for (const fs::path& prefix : prefixes(setting.home)) {
        add(prefix / "drive_c/Program Files");
        add(prefix / "drive_c/Program Files (x86)");
    }
    for (const fs::path& drives : setting.driveFolders)
        for (const fs::path& drive : subfolders(drives))
            add(drive);
    return places;
}

}  // namespace korv
