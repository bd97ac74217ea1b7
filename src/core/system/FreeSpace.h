#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace korv {

// Measures the bytes available on the volume holding a folder; none when
// unknown. freeSpace() is the real one; tests give their own.
using FreeSpaceProbe = std::function<std::optional<long long>(const std::filesystem::path&)>;

// Bytes available to the user on the volume holding path (the nearest
// folder of it that exists); none when the volume cannot be asked.
std::optional<long long> freeSpace(const std::filesystem::path& path);

}  // namespace korv
