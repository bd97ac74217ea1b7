/*
 * Encodes the text with qrencode and draws the symbol as rows of blocks and spaces inside a light
 * border; a failed encoding throws instead of giving an empty picture.
 */
#include "QrText.h"

#include <memory>
#include <stdexcept>
#include <qrencode.h>

namespace korv::fake {

namespace {

constexpr int border = 4;

std::string moduleText(bool dark) { return dark ? "\u2588\u2588" : "  "; }

}  // namespace

std::vector<std::string> qrText(const std::string& text)
{
    // Version 0 lets qrencode pick the size, so the number of lines depends on the text.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_L),
                                                         &QRcode_free);
    if (!code)
        throw std::runtime_error("qrencode could not encode the text");
    int size = code->width + 2 * border;
    std::vector<std::string> lines;
    for (int y = 0; y < size; ++y) {
        std::string line;
        for (int x = 0; x < size; ++x) {
            int cx = x - border, cy = y - border;
            bool inside = cx >= 0 && cy >= 0 && cx < code->width && cy < code->width;
            // The bounds test comes first so that border cells never index data; the lowest bit of
            // a module's byte holds its colour.
            line += moduleText(inside && (code->data[cy * code->width + cx] & 1));
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace korv::fake
