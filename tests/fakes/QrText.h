#pragma once

#include <string>
#include <vector>

namespace korv::fake {

// A real QR code of text as the downloader prints it: one line per module
// row, "██" for a dark module and two spaces for a light one, with a light
// border four modules wide.
std::vector<std::string> qrText(const std::string& text);

}  // namespace korv::fake
