#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korv::CommandLine {

// Answers the options of a start without "--import": "--help" prints the
// usage and "--version" the version on out, status 0; any other argument
// that starts with "-" is an unknown option, said on err, status 2. The
// first option decides. None when the window is to open (no option; other
// arguments are ignored). The program's own path, first, never counts.
std::optional<int> answer(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace korv::CommandLine
