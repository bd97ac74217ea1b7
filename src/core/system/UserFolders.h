#pragma once

#include <filesystem>

namespace korv::UserFolders {

// The per-user folder for application support files.
// Linux: $XDG_DATA_HOME when absolute, else ~/.local/share.
// macOS: ~/Library/Application Support.
std::filesystem::path applicationSupport();

// The per-user library folder, which holds "Logs".
// Linux: $XDG_STATE_HOME when absolute, else ~/.local/state. macOS: ~/Library.
std::filesystem::path library();

// The user's home folder: $HOME, else the password database's entry.
std::filesystem::path home();

}  // namespace korv::UserFolders
