// Feeds arbitrary bytes to the feed decoder for both builds and checks what a
// decoded release promises: a version that parses, the address that was
// checked, and its numbers (or none, for an Intel build without its address).
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "core/update/AppRelease.h"

namespace {

void decode(std::string_view data, bool intel)
{
    std::string checked;
    const auto record = [&checked](const std::string& address) {
        checked = address;
        return true;
    };
    try {
        const korv::AppRelease release = korv::AppRelease::decode(data, intel, record);
        const std::optional<korv::AppRelease::Components> numbers = korv::AppRelease::parse(release.version);
        const bool offersNothing = intel && release.components == korv::AppRelease::Components{};
        if (!numbers || checked != release.downloadURL || (release.components != *numbers && !offersNothing))
            std::abort();
    } catch (const std::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    decode(text, false);
    decode(text, true);
    return 0;
}
