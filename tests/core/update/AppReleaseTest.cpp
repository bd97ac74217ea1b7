/*
 * Checks how an update feed is read and when its release counts as newer. A version text is parsed
 * into three numbers, which are compared with those of the running program. Decoding takes the
 * JSON text, the kind of build and a function that accepts or refuses an address, and gives the
 * version, address and numbers. Malformed JSON and wrong types surface as the JSON library's
 * exceptions, while an unusable version or a refused address gives CorruptFeed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "core/update/AppRelease.h"

namespace korv {
namespace {

using Components = AppRelease::Components;

TEST(AppReleaseParse, VersionsThatParse)
{
    // The largest 64-bit value still parses. Leading zeros do not count towards overflow, however
    // many there are.
    const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* text;
        Components expected;
    } cases[] = {
        {"1.2.3", {1, 2, 3}},
        {"01.2.3", {1, 2, 3}},
        {"0.0.0", {0, 0, 0}},
        {"1.10.0", {1, 10, 0}},
        {"9223372036854775807.0.00000000000000000001", {largest, 0, 1}},
    };
    for (const Case& c : cases) {
        const std::optional<Components> parsed = AppRelease::parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(AppReleaseParse, VersionsThatDoNotParse)
{
    // Exactly three pieces of plain ASCII digits are wanted: no sign, space, suffix, hexadecimal
    // or other script's digits. 9223372036854775808 is one above the largest value and must fail
    // rather than wrap, in the last piece as well as the first.
    const char* cases[] = {
        "",
        "1.2",
        "1.2.3.4",
        "1..3",
        ".1.2",
        "1.2.",
        "v1.2.3",
        "1.2.3-beta",
        " 1.2.3",
        "1.2.3 ",
        "+1.2.3",
        "-1.2.3",
        "1.-2.3",
        "1.2.3\n",
        "1,2,3",
        "1.2.0x3",
        "١.٢.٣",
        "development",
        "9223372036854775808.0.0",
        "12345678901234567890.0.0",
        "1.2.99999999999999999999",
    };
    for (const char* text : cases)
        EXPECT_FALSE(AppRelease::parse(text)) << '"' << text << '"';
}

// The length 6 is given because a view made from the bare literal would end at the NUL and be
// "1.2", refused merely for its missing piece.
TEST(AppReleaseParse, ANulInsideAPieceDoesNotParse) { EXPECT_FALSE(AppRelease::parse(std::string_view("1.2\0.3", 6))); }

// Pieces compare as numbers: 1.10.0 is newer than 1.9.5, although as text "10" sorts before "9".
// The first differing piece decides, so 2.0.0 beats 1.2.9, and equal versions are not newer.
TEST(AppReleaseNewer, ComparesPieceByPiece)
{
    struct Case {
        const char* running;
        const char* release;
        bool newer;
    } cases[] = {
        {"1.9.5", "1.10.0", true},   {"1.10.0", "1.9.5", false}, {"2.0.0", "2.0.0", false},
        {"1.2.0", "1.2.1", true},    {"1.2.1", "1.2.0", false},  {"1.2.9", "2.0.0", true},
        {"2.0.0", "1.99.99", false}, {"01.2.3", "1.2.3", false}, {"0.0.0", "0.0.1", true},
    };
    for (const Case& c : cases) {
        const AppRelease release{.components = *AppRelease::parse(c.release)};
        EXPECT_EQ(release.isNewerThan(*AppRelease::parse(c.running)), c.newer) << c.running << " vs " << c.release;
    }
}

// Zeros are what decode gives an intel build when the feed has no intel address, so such a release
// is never announced as newer, not even to 0.0.0.
TEST(AppReleaseNewer, AReleaseWithoutNumbersIsNeverNewer)
{
    const AppRelease release{.components = {0, 0, 0}};
    EXPECT_FALSE(release.isNewerThan({0, 0, 0}));
    EXPECT_FALSE(release.isNewerThan({0, 0, 1}));
}

TEST(AppReleaseFeed, AddressOnTheGivenHost)
{
    EXPECT_EQ(AppRelease::feedAddress("updates.example.org"),
              "https://updates.example.org/updates/korrath-lumivar-mac.json");
}

const std::string general = "https://example.org/KL-1.10.0.dmg";
const std::string intelBuild = "https://example.org/KL-1.10.0-intel.dmg";

// For tests that are not about the address check.
bool acceptAll(const std::string&) { return true; }

TEST(AppReleaseDecode, ChoosesTheAddressForTheBuild)
{
    struct Case {
        const char* name;
        // A discarded value serves as a marker here, because null is itself a case: a feed may
        // name the key and give it no address.
        nlohmann::json intelKey;  // discarded: the key is left out
        bool intel;
        const std::string& address;
        Components components;
    } cases[] = {
        {"intel, both addresses", intelBuild, true, intelBuild, {1, 10, 0}},
        {"intel, no intel address", nlohmann::json::value_t::discarded, true, general, {0, 0, 0}},
        {"intel, intel address null", nullptr, true, general, {0, 0, 0}},
        {"not intel, both addresses", intelBuild, false, general, {1, 10, 0}},
        {"not intel, no intel address", nlohmann::json::value_t::discarded, false, general, {1, 10, 0}},
        {"not intel, intel address null", nullptr, false, general, {1, 10, 0}},
    };
    for (const Case& c : cases) {
        nlohmann::json document = {{"version", "1.10.0"}, {"downloadURL", general}, {"notes", "ignored"}};
        // Adding the key only now keeps "absent" apart from "null"; both must give the same
        // result.
        if (!c.intelKey.is_discarded())
            document["intelDownloadURL"] = c.intelKey;
        const AppRelease release = AppRelease::decode(document.dump(), c.intel, acceptAll);
        EXPECT_EQ(release.version, "1.10.0") << c.name;
        EXPECT_EQ(release.downloadURL, c.address) << c.name;
        // An intel build without its own address still gets the version text and the general
        // address, but zeros as numbers. Other builds keep 1.10.0 whatever the intel key holds.
        EXPECT_EQ(release.components, c.components) << c.name;
    }
}

TEST(AppReleaseDecode, KeepsTheVersionAsWritten)
{
    const AppRelease release =
        AppRelease::decode(R"({"version": "01.02.3", "downloadURL": "https://example.org/"})", false, acceptAll);
    EXPECT_EQ(release.version, "01.02.3");
    // The numbers lose the leading zeros that the version text keeps.
    EXPECT_EQ(release.components, (Components{1, 2, 3}));
}

TEST(AppReleaseDecode, DocumentsThatAreNotAFeedPassTheJsonErrorOn)
{
    // Covers text that is not JSON, JSON that is not an object, and keys that are missing or of
    // the wrong type. Comments, trailing text and invalid UTF-8 count as malformed.
    const char* cases[] = {
        "",
        "not json",
        R"({"version": "1.2.3", "downloadURL": "https://example.org/")",
        R"({"version": "1.2.3", "downloadURL": "https://example.org/"} trailing)",
        R"({"version": "1.2.3", /* comment */ "downloadURL": "https://example.org/"})",
        "[]",
        R"("1.2.3")",
        "null",
        R"({"downloadURL": "https://example.org/"})",
        R"({"version": "1.2.3"})",
        R"({"version": 1, "downloadURL": "https://example.org/"})",
        R"({"version": null, "downloadURL": "https://example.org/"})",
        R"({"version": "1.2.3", "downloadURL": ["https://example.org/"]})",
        R"({"version": "1.2.3", "downloadURL": "https://example.org/", "intelDownloadURL": 7})",
        R"({"version": "1.2.3", "downloadURL": "https://example.org/", "intelDownloadURL": false})",
        "{\"version\": \"1.2.3\", \"downloadURL\": \"https://example.org/\xff\"}",
    };
    for (const char* text : cases)
        for (const bool intel : {true, false})
            EXPECT_THROW(AppRelease::decode(text, intel, acceptAll), nlohmann::json::exception) << text;
}

TEST(AppReleaseDecode, AVersionThatDoesNotParseIsCorrupt)
{
    for (const char* version :
         {"1.2", "1.2.3.4", "1..3", "v1.2.3", "1.2.3-beta", " 1.2.3", "+1.2.3", "1.2.12345678901234567890"}) {
        // Both addresses are present and accepted, which leaves the version as the only cause of
        // the error.
        const nlohmann::json document = {
            {"version", version}, {"downloadURL", general}, {"intelDownloadURL", intelBuild}};
        for (const bool intel : {true, false})
            EXPECT_THROW(AppRelease::decode(document.dump(), intel, acceptAll), AppRelease::CorruptFeed) << version;
    }
}

TEST(AppReleaseDecode, ChecksTheChosenAddress)
{
    const nlohmann::json document = {{"version", "1.10.0"}, {"downloadURL", general}, {"intelDownloadURL", intelBuild}};
    // The inner function holds its own copy of the address, as it outlives the call that made it.
    const auto acceptOnly = [](const std::string& accepted) {
        return [accepted](const std::string& address) { return address == accepted; };
    };
    EXPECT_EQ(AppRelease::decode(document.dump(), true, acceptOnly(intelBuild)).downloadURL, intelBuild);
    // A refused intel address is an error; decode does not fall back to the general one, though
    // that would be accepted here. The last check is the mirror case.
    EXPECT_THROW(AppRelease::decode(document.dump(), true, acceptOnly(general)), AppRelease::CorruptFeed);
    EXPECT_EQ(AppRelease::decode(document.dump(), false, acceptOnly(general)).downloadURL, general);
    EXPECT_THROW(AppRelease::decode(document.dump(), false, acceptOnly(intelBuild)), AppRelease::CorruptFeed);
}

}  // namespace
}  // namespace korv
