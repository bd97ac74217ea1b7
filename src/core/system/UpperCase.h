#pragma once

#include <string>
#include <string_view>

namespace korv {

// The UTF-8 text with every character mapped to its upper-case form (the
// C library's Unicode case table); bytes that are not valid UTF-8 stay as
// they are. Independent of the process's locale.
std::string upperCased(std::string_view text);

}  // namespace korv
