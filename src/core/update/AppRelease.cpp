/*
 * Turns a feed document into a release whose version and download address have both been checked.
 * Decoding reads the strings, splits the version into three numbers, picks the address for the
 * build and hands it to the caller's check. A failed step leaves by an exception, so no
 * half-filled release is returned.
 */
#include "core/update/AppRelease.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

namespace korv {

namespace {

std::optional<std::int64_t> parseNumber(std::string_view piece)
{
    // Checked first because from_chars would accept a leading minus sign.
    const bool digitsOnly =
        !piece.empty() && std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly)
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size())
        return std::nullopt;
    return value;
}

std::optional<std::string> optionalString(const nlohmann::json& document, const char* key)
{
    const auto found = document.find(key);
    // Missing and null both give none; a value that is not a string throws from get().
    if (found == document.end() || found->is_null())
        return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

std::optional<AppRelease::Components> AppRelease::parse(std::string_view version)
{
    // The last piece runs to the end, so a fourth piece leaves a "." in it.
    Components components{};
    std::size_t start = 0;
    for (std::size_t index = 0; index < components.size(); ++index) {
        const bool last = index + 1 == components.size();
        const std::size_t end = last ? version.size() : version.find('.', start);
        // Too few pieces end here: in "1.2" the second piece finds no dot after it.
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::optional<std::int64_t> number = parseNumber(version.substr(start, end - start));
        if (!number)
            return std::nullopt;
        components[index] = *number;
        start = end + 1;
    }
    return components;
}

AppRelease AppRelease::decode(std::string_view data, bool intel, const AddressCheck& isAcceptable)
{
    const nlohmann::json document = nlohmann::json::parse(data);
    AppRelease release;
    release.version = document.at("version").get<std::string>();
    const std::string general = document.at("downloadURL").get<std::string>();
    const std::optional<std::string> intelAddress = optionalString(document, "intelDownloadURL");

    // Parsed for every build, so a malformed version is refused even where zeros would replace its
    // numbers.
    const std::optional<Components> numbers = parse(release.version);
    if (!numbers)
        throw CorruptFeed();
    // An Intel build with no Intel address is offered nothing newer.
    const bool noIntelBuild = intel && !intelAddress;
    release.downloadURL = intel && intelAddress ? *intelAddress : general;
    if (!isAcceptable(release.downloadURL))
        throw CorruptFeed();
    // parse() gives no negative numbers, so 0.0.0 is not newer than any version it returns.
    release.components = noIntelBuild ? Components{} : *numbers;
    return release;
}

std::string AppRelease::feedAddress(std::string_view host)
{
    return "https://" + std::string(host) + "/updates/korrath-lumivar-mac.json";
}

}  // namespace korv
