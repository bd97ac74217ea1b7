// Feeds arbitrary output to the downloader's output reader twice: whole, and
// in chunks whose sizes the first byte chooses. Both must give the same
// events, and every event must be well formed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/steam/DownloadOutput.h"

namespace {

using namespace korv;

// Turns an event into a string, so that two runs compare as lists of strings, and aborts on a
// malformed one. std::visit needs an overload for every alternative, so an event type left out
// here does not compile.
struct Serialise {
    std::string operator()(const DownloadEvents::Qr& qr) const
    {
        const GreyImage& image = qr.image;
        // The signs are checked first, and the product is taken in std::size_t so that large
        // dimensions cannot overflow an int.
        if (image.width <= 0 || image.height <= 0 || image.bytes.size() != std::size_t(image.width) * image.height)
            std::abort();
        std::uint64_t hash = 14695981039346656037u;  // FNV-1a of the pixels
        for (std::uint8_t byte : image.bytes)
            hash = (hash ^ byte) * 1099511628211u;
        return "qr" + std::to_string(image.width) + "x" + std::to_string(image.height) + "#" + std::to_string(hash);
    }
    std::string operator()(const DownloadEvents::Progress& progress) const
    {
        // Negated as a whole so that NaN, which fails both comparisons, aborts too.
        if (!(progress.fraction >= 0 && progress.fraction <= 1))
            std::abort();
        return "progress" + std::to_string(progress.fraction) + progress.file;
    }
    std::string operator()(const DownloadEvents::Failed& failed) const { return "failed" + failed.message; }
    std::string operator()(const DownloadEvents::Connecting&) const { return "connecting"; }
    std::string operator()(const DownloadEvents::SignedIn&) const { return "signedIn"; }
    std::string operator()(const DownloadEvents::Finished&) const { return "finished"; }
};

std::vector<std::string> events(std::string_view output, std::size_t firstChunk)
{
    std::vector<std::string> seen;
    DownloadOutput reader([&](const DownloadEvent& event) { seen.push_back(std::visit(Serialise{}, event)); });
    std::size_t size = firstChunk;
    while (!output.empty()) {
        std::string_view chunk = output.substr(0, size);
        reader.take(chunk);
        // The last chunk can be shorter than size, and remove_prefix must not go past the end.
        output.remove_prefix(chunk.size());
        size = size % 7 + 1;  // sizes 1 to 7 after the first
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string_view output(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The first run takes everything in one chunk. With a first byte of 40 the second starts with
    // 40 % 32 + 1 = 9 bytes, then takes 3, 4, 5, 6, 7, 1 and so on.
    if (events(output, output.size() + 1) != events(output, data[0] % 32 + 1))
        std::abort();
    return 0;
}
