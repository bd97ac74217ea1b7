#pragma once

#include <chrono>
#include <filesystem>

namespace korv::SignIn {

// Where the downloader keeps its sign-in records: .NET's isolated storage
// below the per-user application-support folder.
std::filesystem::path root();

// Deletes the records named "account.config" below root that were written
// at or after startedAt less 2 seconds, then removes the folders there that
// are left empty, deepest first, root included. Never fails.
void forget(const std::filesystem::path& root, std::chrono::system_clock::time_point startedAt);

}  // namespace korv::SignIn
