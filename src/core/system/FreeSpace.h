#pragma once

#include <filesystem>
#include <optional>

namespace korv {

// Bytes available to the user on the volume holding path (the nearest
// folder of it that exists); none when the volume cannot be asked.
std::optional<long long> freeSpace(const std::filesystem::path& path);

}  // namespace korv
