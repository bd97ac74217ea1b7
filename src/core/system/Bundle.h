#pragma once

#include <filesystem>

namespace korv::Bundle {

// The root folder of the running application's bundle: the running
// executable sits in <root>/Contents/MacOS.
std::filesystem::path root();

}  // namespace korv::Bundle
