#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace korv {

// An 8-bit grey bitmap: one byte per pixel, width bytes per row, top row first.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};

// One row of a QR code, left to right; true is a dark module.
using QrRow = std::vector<bool>;

namespace QrImage {

// Pixels per module side.
constexpr int moduleSize = 8;
// Modules a side of the largest QR code (177) with its quiet zone of four
// modules around it; anything wider or taller is no QR code.
constexpr std::size_t largestSide = 177 + 2 * 4;

// The modules of a text row in which the tool prints every module as two
// characters, "█" (U+2588) for dark and a space for light; none when the
// text (UTF-8) is not such a row of at least 20 characters and at most
// largestSide modules.
std::optional<QrRow> row(std::string_view text);

// The code as a bitmap, 8 x 8 pixels per module, dark 0 and light 255, as
// wide as the longest row; no border added. None without modules, and none
// when the rows are more or wider than largestSide.
std::optional<GreyImage> image(const std::vector<QrRow>& rows);

}  // namespace QrImage

}  // namespace korv
