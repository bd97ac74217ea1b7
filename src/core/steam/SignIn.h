#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace korv::SignIn {

// Where the downloader keeps its sign-in records: .NET's isolated storage
// below the per-user application-support folder.
std::filesystem::path root();

// Deletes the records named "account.config" below root that were written
// at or after startedAt less 2 seconds, then removes the folders there that
// are left empty, deepest first, root included. A folder that cannot be read
// is passed by and the walk goes on. Gives none when every such record
// went; otherwise the complete text that tells the user which record stayed,
// or which folder could not be read (it may hold one), the first of them.
std::optional<std::string> forget(const std::filesystem::path& root, std::chrono::system_clock::time_point startedAt);

}  // namespace korv::SignIn
