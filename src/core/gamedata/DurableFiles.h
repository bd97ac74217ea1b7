#pragma once

#include <filesystem>
#include <string>

namespace korv {

// Changes of files and folders that are on the disk when they return, so
// that a power cut right after cannot undo them. Each throws
// std::system_error naming the path.

// Writes the file's data, and its entry in its folder, to the disk.
void syncFile(const std::filesystem::path& file);
// Writes the folder's entries to the disk.
void syncFolder(const std::filesystem::path& folder);
// Replaces file with content, all at once: a side file is written, synced
// and renamed over it. Creates the file's folder when missing.
void writeDurably(const std::filesystem::path& file, const std::string& content);
// Removes file when it is there.
void removeDurably(const std::filesystem::path& file);
// Writes everything of the volume that holds path to the disk.
void syncVolume(const std::filesystem::path& path);
// Renames from to to, both entries on the disk.
void renameDurably(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace korv
