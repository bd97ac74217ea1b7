// Feeds arbitrary strings to the version parser and checks that whatever it
// accepts is ASCII digits and exactly two dots, and that the numbers written
// back out parse to themselves.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/update/AppRelease.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<korv::AppRelease::Components> parsed = korv::AppRelease::parse(text);
    if (!parsed)
        return 0;
    const bool digitsAndDots =
        std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
    if (!digitsAndDots || std::count(text.begin(), text.end(), '.') != 2)
        std::abort();
    const std::string rebuilt =
        std::to_string((*parsed)[0]) + "." + std::to_string((*parsed)[1]) + "." + std::to_string((*parsed)[2]);
    if (korv::AppRelease::parse(rebuilt) != parsed)
        std::abort();
    return 0;
}
