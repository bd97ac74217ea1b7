#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korv::LinePatterns {

// The downloader's line patterns, matched by hand: std::regex recurses once
// per character and overflows the stack on long lines. "\d" is an ASCII
// digit and "\s" ASCII white space.

// "^Got \d+ licenses"
bool isLicenseCount(std::string_view line);

// A line matching "^\s*(\d+(\.\d+)?)%\s+(.+)$": the text before the "%",
// trimmed, and the last path component of the text after it.
struct ProgressLine {
    std::string number;
    std::string fileName;
};
std::optional<ProgressLine> progress(std::string_view line);

}  // namespace korv::LinePatterns
