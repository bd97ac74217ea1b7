// Feeds arbitrary strings to the download-address check and checks that an
// accepted address keeps its meaning when written out and read again, as it
// is on its way to the browser.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/update/DownloadAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QUrl> url = korv::downloadAddress(std::string(reinterpret_cast<const char*>(data), size));
    if (!url)
        return 0;
    const std::optional<QUrl> again = korv::downloadAddress(url->toEncoded().toStdString());
    if (!again || again->host() != url->host() || again->port() != url->port())
        std::abort();
    return 0;
}
