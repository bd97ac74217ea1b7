#pragma once

#include <string>
#include <vector>

namespace korv::fake {

// The texts of the QR codes found in an 8-bit grey picture whose rows are
// width bytes each, top row first, as a phone's scanner would read them.
std::vector<std::string> scanQrCodes(int width, int height, const std::vector<unsigned char>& grey);

}  // namespace korv::fake
