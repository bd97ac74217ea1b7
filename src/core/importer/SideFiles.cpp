#include "core/importer/SideFiles.h"

#include <algorithm>

namespace korv {

namespace {

constexpr std::string_view sidePrefix = ".importing";

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::filesystem::path sideFileOf(const std::string& destination, std::size_t index)
{
    std::string side = destination.substr(0, destination.rfind('/') + 1);
    return side.append(sidePrefix).append(1, '-').append(std::to_string(index));
}

bool isSideName(std::string_view name)
{
    return name.size() >= sidePrefix.size() &&
           std::equal(sidePrefix.begin(), sidePrefix.end(), name.begin(),
                      [](char wanted, char found) { return wanted == asciiLower(found); });
}

}  // namespace korv
