#pragma once

#include <filesystem>

namespace korv {

// The file of the running program, links resolved; empty when the system
// does not say. One implementation per platform.
std::filesystem::path runningExecutable();

}  // namespace korv
