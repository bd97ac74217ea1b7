#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korv {

// The entry of folder called name in any letter case: folder / name when
// that exists as written, otherwise the first listed entry whose upper-cased
// name equals the upper-cased name, in its on-disk spelling; none when no
// entry matches or the folder cannot be listed. name is one path component.
std::optional<std::filesystem::path> entryIgnoringCase(const std::filesystem::path& folder, const std::string& name);

// The "/"-separated relative path looked up one component at a time with
// entryIgnoringCase, starting at folder; empty components are dropped.
std::optional<std::filesystem::path> pathIgnoringCase(const std::filesystem::path& folder, const std::string& relative);

}  // namespace korv
