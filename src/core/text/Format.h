#pragma once

#include <string>

namespace korv {

// A number with a fixed count of decimals and a full stop as separator,
// rounded like printf's "%.Nf" but independent of the C library's locale.
std::string fixed(double value, int decimals);

// Decimal gigabytes (10^9 bytes) with one decimal: "%.1f" of bytes / 1e9.
std::string gigabytes(long long bytes);

// How much of how much, in gigabytes as gigabytes() writes them but with
// the reader's decimal separator: "3.2 of 16.0 GB".
std::string amountOfTotal(long long done, long long total, const std::string& decimalPoint);

// The time still needed, to the minute: "less than a minute left",
// "about 2 min left", "about 1 h 20 min left".
std::string timeLeft(double seconds);

}  // namespace korv
