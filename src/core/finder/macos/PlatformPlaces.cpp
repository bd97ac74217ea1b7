/*
 * Gives the macOS locations; drives appear under /Volumes whoever is logged in, so the user name
 * is not used.
 */
#include "core/finder/PlatformPlaces.h"

namespace korv::PlatformPlaces {

namespace fs = std::filesystem;

std::vector<fs::path> steamFolders(const fs::path& home) { return {home / "Library/Application Support/Steam"}; }

std::vector<fs::path> bottleFolders(const fs::path& home)
{
    return {home / "Library/Application Support/CrossOver/Bottles"};
}

std::vector<fs::path> driveFolders(const std::string&) { return {"/Volumes"}; }

}  // namespace korv::PlatformPlaces
