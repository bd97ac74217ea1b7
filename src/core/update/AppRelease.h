#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korv {

// A release offered by the update feed: a JSON object with the string keys
// "version" and "downloadURL" and an optional (missing or null)
// "intelDownloadURL"; other keys are ignored.
struct AppRelease {
    using Components = std::array<std::int64_t, 3>;

    // A feed that decodes as JSON but does not describe a usable release.
    struct CorruptFeed : std::runtime_error {
        CorruptFeed() : std::runtime_error("The update feed does not describe a usable release.") {}
    };

    // Tells whether a download address may be offered to the user: an https
    // URL with a host and neither user name nor password. The caller supplies
    // the URL parser, so that the address is judged by the same parser that
    // later opens it.
    using AddressCheck = std::function<bool(const std::string& address)>;

    // Reads a feed document. For the Intel build the Intel address is taken
    // when the feed has one; without one the release gets the components
    // 0.0.0, so that it never counts as newer. JSON errors (not JSON, a
    // required key missing, a value of the wrong type) pass through as
    // nlohmann::json exceptions; anything else wrong throws CorruptFeed.
    static AppRelease decode(std::string_view data, bool intel, const AddressCheck& isAcceptable);

    // Three pieces of ASCII digits joined by ".", each fitting a signed 64-bit
    // integer ("01.2.3" is 1, 2, 3); anything else gives none.
    static std::optional<Components> parse(std::string_view version);

    // The https address of the feed on the given host.
    static std::string feedAddress(std::string_view host);

    // The longest feed document read; a longer answer is abandoned.
    static constexpr long long maximumFeedSize = 65536;

    // True when this release is newer than the running program's version.
    bool isNewerThan(const Components& running) const { return running < components; }

    std::string version;
    std::string downloadURL;
    Components components{};
};

}  // namespace korv
