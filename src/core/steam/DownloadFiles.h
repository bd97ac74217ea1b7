#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/system/Result.h"

namespace korv::DownloadFiles {

// Bytes the complete download occupies, and the room demanded on top.
constexpr long long expectedBytes = 17'123'777'419;
constexpr long long marginBytes = 1'000'000'000;

// The name of the downloader's file list in the support folder.
inline constexpr const char* fileListName = "steam-files.txt";

// The downloader's file list: "regex:" lines selecting the catalogue's files.
std::string fileList();

// The sizes of every file below folder added up; 0 when it cannot be walked.
long long bytes(const std::filesystem::path& folder);

// Whether free bytes hold what is still needed with have bytes in place,
// with the not-enough-room message when not; unknown free space passes.
Result<> checkRoom(long long have, std::optional<long long> free);

// The downloader's thirteen arguments.
std::vector<std::string> arguments(const std::string& appId, const std::string& depotId,
                                   const std::filesystem::path& fileList, const std::filesystem::path& gameFolder);

}  // namespace korv::DownloadFiles
