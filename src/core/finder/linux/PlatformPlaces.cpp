/*
 * Gives the Linux locations by joining fixed relative paths to the home folder or user name,
 * without checking that they exist.
 */
#include "core/finder/PlatformPlaces.h"

namespace korv::PlatformPlaces {

namespace fs = std::filesystem;

std::vector<fs::path> steamFolders(const fs::path& home)
{
    return {home / ".steam/steam", home / ".local/share/Steam",
            home / ".var/app/com.valvesoftware.Steam/.local/share/Steam"};
}

std::vector<fs::path> bottleFolders(const fs::path& home)
{
    return {home / ".cxoffice", home / ".local/share/bottles/bottles",
            home / ".var/app/com.usebottles.bottles/data/bottles/bottles"};
}

std::vector<fs::path> driveFolders(const std::string& user)
{
    // Without a name the paths would be /media and /run/media themselves, and users' folders there
    // would count as drives.
    if (user.empty())
        return {};
    return {fs::path("/media") / user, fs::path("/run/media") / user};
}

}  // namespace korv::PlatformPlaces
