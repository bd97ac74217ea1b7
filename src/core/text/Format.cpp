/*
 * Builds display text for sizes and times. Numbers are written by std::to_chars with a full stop,
 * which withSeparator() then swaps for the reader's separator.
 */
#include "core/text/Format.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace korv {

std::string fixed(double value, int decimals)
{
    // The largest double has 309 digits before the point; a result too long for the buffer gives
    // an empty string.
    char buffer[400];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return {};
    return std::string(buffer, end);
}

std::string gigabytes(long long bytes) { return fixed(static_cast<double>(bytes) / 1e9, 1); }

namespace {

std::string withSeparator(std::string number, const std::string& decimalPoint)
{
    if (const auto point = number.find('.'); point != std::string::npos)
        number.replace(point, 1, decimalPoint);
    return number;
}

}  // namespace

std::string amountOfTotal(long long done, long long total, const std::string& decimalPoint)
{
    return withSeparator(gigabytes(done), decimalPoint) + " of " + withSeparator(gigabytes(total), decimalPoint) +
           " GB";
}

std::string timeLeft(double seconds)
{
    // Rounding comes before the choice of wording: 29 s gives 0 minutes, 30 s gives 1, and 3599 s
    // gives 60, so it reads "about 1 h left".
    const long long minutes = std::llround(seconds / 60);
    if (minutes < 1)
        return "less than a minute left";
    if (minutes < 60)
        return "about " + std::to_string(minutes) + " min left";
    const std::string hours = "about " + std::to_string(minutes / 60) + " h";
    return (minutes % 60 == 0 ? hours : hours + " " + std::to_string(minutes % 60) + " min") + " left";
}

}  // namespace korv
