/*
 * Puts lists of found copies and a state of the game files through copyToOffer and checks which
 * copy comes back, told by its root, or that none does. The small builders above the table keep
 * each case to the facts that decide it: the titles a copy holds, the shared files it lacks, and
 * what is already ready here.
 */
#include <gtest/gtest.h>

#include "core/finder/CopyOffer.h"

namespace korv {
namespace {

const Title* em = GameFiles::title("EM");
const Title* sy = GameFiles::title("SY");

FoundCopy copy(const char* root, std::vector<const Title*> titles, std::vector<std::string> missing = {})
{
    return {root, std::move(titles), std::move(missing)};
}

GameState withReady(std::set<std::string> installed, std::vector<std::string> missing = {})
{
    return {.missing = std::move(missing), .any = true, .installed = std::move(installed)};
}

// Every required file is missing and no title is installed, so a whole copy with at least one
// title has something to add.
GameState nothingSetUp() { return {.missing = GameFiles::required()}; }

struct OfferCase {
    const char* name;
    std::vector<FoundCopy> copies;
    GameState state;
    const char* offered;  // nullptr: none
};

void PrintTo(const OfferCase& c, std::ostream* out) { *out << c.name; }

class CopyToOffer : public testing::TestWithParam<OfferCase> {};

TEST_P(CopyToOffer, OffersOnlyACopyThatAddsSomething)
{
    const FoundCopy* offered = copyToOffer(GetParam().copies, GetParam().state);
    if (GetParam().offered) {
        ASSERT_NE(offered, nullptr);
        EXPECT_EQ(offered->root, GetParam().offered);
    } else {
        // The message is built only when the check fails, and then offered is not null, so reading
        // its root is valid.
        EXPECT_EQ(offered, nullptr) << offered->root;
    }
}

// /b beats /a by two titles to one and ties with /c, so the earlier place decides. In
// SharedFilesMissingHere EM is installed but not ready without MUSIC.MEG, so a copy holding just
// EM still helps.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyToOffer,
    testing::Values(
        OfferCase{"NothingFound", {}, nothingSetUp(), nullptr},
        OfferCase{"NothingSetUp", {copy("/a", {sy})}, nothingSetUp(), "/a"},
        OfferCase{
            "MostTitlesWins", {copy("/a", {sy}), copy("/b", {em, sy}), copy("/c", {em, sy})}, nothingSetUp(), "/b"},
        OfferCase{"TheFirstOfEqualsWins", {copy("/a", {em}), copy("/b", {sy})}, nothingSetUp(), "/a"},
        OfferCase{"EverythingReady", {copy("/a", {em, sy})}, withReady({"EM", "SY"}), nullptr},
        OfferCase{"OnlyTitlesAlreadyReady", {copy("/a", {em})}, withReady({"EM"}), nullptr},
        OfferCase{"AMissingTitle", {copy("/a", {em}), copy("/b", {sy})}, withReady({"EM"}), "/b"},
        OfferCase{"SharedFilesMissingHere", {copy("/a", {em})}, withReady({"EM"}, {"MUSIC.MEG"}), "/a"},
        OfferCase{
            "ACopyAnImportWouldRefuse", {copy("/a", {em, sy}, {"MUSIC.MEG"}), copy("/b", {sy})}, nothingSetUp(), "/b"},
        OfferCase{"ACopyWithoutTitles", {copy("/a", {})}, nothingSetUp(), nullptr}),
    [](const testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korv
