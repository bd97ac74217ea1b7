#pragma once

#include <string>

namespace korv {

// A number with a fixed count of decimals and a full stop as separator,
// rounded like printf's "%.Nf" but independent of the C library's locale.
std::string fixed(double value, int decimals);

// Decimal gigabytes (10^9 bytes) with one decimal: "%.1f" of bytes / 1e9.
std::string gigabytes(long long bytes);

}  // namespace korv
