#include "text/Format.h"

#include <charconv>
#include <system_error>

namespace korv {

std::string fixed(double value, int decimals)
{
    char buffer[400];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return {};
    return std::string(buffer, end);
}

std::string gigabytes(long long bytes) { return fixed(static_cast<double>(bytes) / 1e9, 1); }

}  // namespace korv
