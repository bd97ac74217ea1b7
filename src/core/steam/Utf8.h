#pragma once

#include <string>
#include <string_view>

namespace korv {

// The bytes read as UTF-8, re-encoded as valid UTF-8: every invalid sequence
// (its maximal ill-formed part) becomes one U+FFFD.
std::string decodeUtf8(std::string_view bytes);

}  // namespace korv
