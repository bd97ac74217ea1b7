/*
 * Reads a QR code printed as text and paints it as a bitmap. row turns one line into modules or
 * reports that it belongs to no code, and image draws the collected rows as squares of pixels. The
 * limit on both sides keeps a picture within 1480 x 1480 bytes.
 */
#include "core/steam/QrImage.h"

#include <algorithm>

namespace korv::QrImage {

namespace {

constexpr std::string_view block = "\xE2\x96\x88";  // U+2588
constexpr std::size_t shortestRow = 20;

}  // namespace

std::optional<QrRow> row(std::string_view text)
{
    std::vector<bool> dark;  // one entry per character
    while (!text.empty()) {
        if (text.front() == ' ') {
            dark.push_back(false);
            text.remove_prefix(1);
        } else if (text.starts_with(block)) {
            dark.push_back(true);
            text.remove_prefix(block.size());
        } else {
            return std::nullopt;
        }
    }
    // The count is halved first, rounding down: 371 characters still pass as 185 modules, the odd
    // one being ignored, and 372 fail.
    if (dark.size() < shortestRow || dark.size() / 2 > largestSide)
        return std::nullopt;
    // Each module is two characters; the first of the pair decides.
    QrRow modules(dark.size() / 2);
    for (std::size_t k = 0; k < modules.size(); ++k)
        modules[k] = dark[2 * k];
    return modules;
}

std::optional<GreyImage> image(const std::vector<QrRow>& rows)
{
    std::size_t widest = 0;
    for (const QrRow& modules : rows)
        widest = std::max(widest, modules.size());
    if (widest < 1 || widest > largestSide || rows.size() > largestSide)
        return std::nullopt;
    GreyImage picture;
    picture.width = static_cast<int>(widest) * moduleSize;
    picture.height = static_cast<int>(rows.size()) * moduleSize;
    // Everything starts light, so only dark modules are painted and a row shorter than the widest
    // stays light at its right end.
    picture.bytes.assign(static_cast<std::size_t>(picture.width) * picture.height, 255);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t k = 0; k < rows[r].size(); ++k) {
            if (!rows[r][k])
                continue;
            for (int y = 0; y < moduleSize; ++y) {
                auto start = picture.bytes.begin() + (r * moduleSize + y) * picture.width + k * moduleSize;
                std::fill(start, start + moduleSize, 0);
            }
        }
    return picture;
}

}  // namespace korv::QrImage
