/*
 * Runs one grey picture through a zbar scanner that has only QR codes switched on and copies out
 * the decoded texts; the result is empty when nothing is recognised.
 */
#include "QrScan.h"

#include <zbar.h>

namespace korv::fake {

std::vector<std::string> scanQrCodes(int width, int height, const std::vector<unsigned char>& grey)
{
    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    // This has to come first: switching all kinds of code off after the next line would turn QR
    // codes off again.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t* image = zbar::zbar_image_create();
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, width, height);
    // With no cleanup handler zbar only borrows the bytes of grey, which the caller's vector keeps
    // alive past the image.
    zbar::zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
    zbar::zbar_scan_image(scanner, image);
    std::vector<std::string> texts;
    for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image); symbol;
         symbol = zbar::zbar_symbol_next(symbol))
        texts.emplace_back(zbar::zbar_symbol_get_data(symbol));
    zbar::zbar_image_destroy(image);
    zbar::zbar_image_scanner_destroy(scanner);
    return texts;
}

}  // namespace korv::fake
