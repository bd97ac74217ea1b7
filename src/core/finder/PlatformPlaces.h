#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Where each platform keeps what the copy finder searches; one file per
// platform, chosen by the build.
namespace korv::PlatformPlaces {

// The folders where Steam keeps its own files and its first library.
std::vector<std::filesystem::path> steamFolders(const std::filesystem::path& home);
// The folders whose every subfolder is a prefix (a "bottle") of CrossOver or Bottles.
std::vector<std::filesystem::path> bottleFolders(const std::filesystem::path& home);
// The folders that hold one folder per mounted drive of user.
std::vector<std::filesystem::path> driveFolders(const std::string& user);

}  // namespace korv::PlatformPlaces
