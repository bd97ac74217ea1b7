/*
 * Builds small folder trees and checks which folder the search takes for a collection root, then
 * checks the lookup of one entry in any letter case and the upper-casing of names. The layout
 * cases go through Importer::findRoot, while the later search tests call findRootWithin with
 * bounds that ignore a root, limit the folders or stop the search. Where two candidates are
 * equally good, the expected one is read from a directory listing, since the order of entries is
 * up to the file system.
 */
#include <gtest/gtest.h>
#include <functional>

#include "TestSupport.h"
#include "core/importer/Importer.h"
#include "core/importer/RootSearch.h"
#include "core/system/UpperCase.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Data/CONFIG.MEG, in exactly these letters, is what makes a folder count as a root.
void makeRoot(const fs::path& root) { test::writeFile(root / "Data/CONFIG.MEG"); }

// Makes paths comparable that differ only in a trailing separator: "chosen/" has no file name
// after normalizing, so its parent path, "chosen", is taken. Joining a path with "" gives just
// such a trailing separator.
fs::path withoutTrailingSeparator(const fs::path& path)
{
    fs::path normal = path.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

struct RootCase {
    const char* name;
    std::function<void(const fs::path& chosen)> layout;
    std::string chosen;                   // relative to the test folder's "chosen"
    // An empty string expects the chosen folder itself, while nullopt expects that no root is
    // found.
    std::optional<std::string> expected;  // relative to the test folder's "chosen"
};

void PrintTo(const RootCase& c, std::ostream* out) { *out << c.name; }

class FindRoot : public testing::TestWithParam<RootCase> {};

TEST_P(FindRoot, FindsTheCollectionRoot)
{
    TempDir dir;
    const fs::path chosen = dir / "chosen";
    fs::create_directories(chosen);
    GetParam().layout(chosen);
    auto root = Importer::findRoot(chosen / GetParam().chosen);
    std::optional<fs::path> expected;
    if (GetParam().expected)
        expected = withoutTrailingSeparator(chosen / *GetParam().expected);
    // Both sides are normalized the same way, so a root returned as "chosen/" still equals
    // "chosen".
    EXPECT_EQ(root ? std::optional(withoutTrailingSeparator(*root)) : std::nullopt, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FindRoot,
    testing::Values(
        RootCase{"ItselfUnchanged", [](auto& c) { makeRoot(c); }, "", ""},
        RootCase{"DataFolder", [](auto& c) { makeRoot(c); }, "Data", ""},
        RootCase{"DataFolderWithTrailingSeparator", [](auto& c) { makeRoot(c); }, "Data/", ""},
        RootCase{"LowerCaseDataFolderNeedsTheExactSignature", [](auto& c) { test::writeFile(c / "data/CONFIG.MEG"); },
                 "data", std::nullopt},
        RootCase{"OneLevelDown", [](auto& c) { makeRoot(c / "game"); }, "", "game"},
        RootCase{"TwoLevelsDown", [](auto& c) { makeRoot(c / "steamapps/game"); }, "", "steamapps/game"},
        RootCase{"ThreeLevelsDown", [](auto& c) { makeRoot(c / "a/steamapps/game"); }, "", "a/steamapps/game"},
        RootCase{"FourLevelsDownIsTooDeep", [](auto& c) { makeRoot(c / "a/b/c/game"); }, "", std::nullopt},
        RootCase{"InsideAHiddenFolder", [](auto& c) { makeRoot(c / ".hidden/game"); }, "", std::nullopt},
        RootCase{"ShallowerWins",
                 [](auto& c) {
                     // This root is two levels down and z is one, so z must win even if "a" is
                     // listed first.
                     makeRoot(c / "a/deep");
                     makeRoot(c / "z");
                 },
                 "", "z"},
        RootCase{"MissingFolder", [](auto&) {}, "absent", std::nullopt},
        RootCase{"LinkedFolderIsNotFollowed",
                 [](auto& c) {
                     // The real folder lies beside "chosen", not below it, so the link is the one
                     // way to reach it from there.
                     makeRoot(c / "../elsewhere/game");
                     fs::create_directory_symlink(c / "../elsewhere", c / "link");
                 },
                 "", std::nullopt},
        RootCase{"LinkLoopEnds", [](auto& c) { fs::create_directory_symlink(c, c / "loop"); }, "", std::nullopt}),
    [](const testing::TestParamInfo<RootCase>& info) { return std::string(info.param.name); });

TEST(FindRoot, TwoRootsAtOneDepthTheFirstListedWins)
{
    TempDir dir;
    makeRoot(dir / "one");
    makeRoot(dir / "two");
    // The order of directory entries is unspecified, so the test asks for it instead of assuming
    // that "one" comes first.
    fs::path first = fs::directory_iterator(dir.path())->path();
    EXPECT_EQ(Importer::findRoot(dir.path()), first);
}

// Skipping a root must also skip the root nested in it, or a/own/inner, at the same depth as
// b/c/copy, could be found. The rule holds as well when the search starts at the ignored root or
// in its Data folder.
TEST(FindRootWithin, AnIgnoredRootIsPassedOverWithWhatItHolds)
{
    TempDir dir;
    makeRoot(dir / "a/own");
    makeRoot(dir / "a/own/inner");
    makeRoot(dir / "b/c/copy");
    const RootSearchBounds bounds{.ignore = [&](const fs::path& root) { return root == dir / "a/own"; }};
    EXPECT_EQ(findRootWithin(dir.path(), bounds), dir / "b/c/copy");
    EXPECT_EQ(findRootWithin(dir / "a/own", bounds), std::nullopt);
    EXPECT_EQ(findRootWithin(dir / "a/own/Data", bounds), std::nullopt);
}

TEST(FindRootWithin, EndsAtTheFolderLimitOrWhenToldToStop)
{
    TempDir dir;
    for (const char* name : {"a", "b", "c", "d"})
        fs::create_directories(dir / name);
    makeRoot(dir / "e/copy");
    // The five folders a to e use up a limit of 5 before e/copy is reached; a limit of 6 leaves
    // room for exactly that one.
    EXPECT_EQ(findRootWithin(dir.path(), {.folderLimit = 6}), dir / "e/copy");
    EXPECT_EQ(findRootWithin(dir.path(), {.folderLimit = 5}), std::nullopt) << "five folders on the first level";
    int asked = 0;
    // The calls return false for counts 1 to 3 and true for the fourth, which ends the search.
    EXPECT_EQ(findRootWithin(dir.path(), {.stop = [&] { return ++asked > 3; }}), std::nullopt);
    EXPECT_EQ(asked, 4) << "asked before each entry, and not again once stopped";
}

TEST(Child, FindsEntriesInAnyLetterCase)
{
    TempDir dir;
    test::writeFile(dir / "config.meg");
    test::writeFile(dir / "Music.Meg");
    test::writeFile(dir / "EXACT.MEG");
    // In UTF-8, C3 A9 is the small letter and C3 89 its capital, so a match here needs Unicode
    // case mapping and not just ASCII.
    test::writeFile(dir / "\xC3\xA9t\xC3\xA9.mix");  // "été.mix"
    struct Case {
        std::string asked;
        std::optional<std::string> found;
    } cases[] = {
        {"CONFIG.MEG", "config.meg"},
        {"MUSIC.MEG", "Music.Meg"},
        {"EXACT.MEG", "EXACT.MEG"},
        {"exact.meg", "EXACT.MEG"},
        {"\xC3\x89T\xC3\x89.MIX", "\xC3\xA9t\xC3\xA9.mix"},  // "ÉTÉ.MIX"
        {"SFX3D.MEG", std::nullopt},
    };
    for (const Case& c : cases) {
        auto found = Importer::child(dir.path(), c.asked);
        EXPECT_EQ(found, c.found ? std::optional(dir / *c.found) : std::nullopt) << c.asked;
    }
}

TEST(Child, TwoCaseVariantsTheFirstListedWins)
{
    TempDir dir;
    test::writeFile(dir / "Config.meg");
    // Neither spelling equals the one asked for, so no exact match can decide between them.
    test::writeFile(dir / "config.MEG");
    fs::path first = fs::directory_iterator(dir.path())->path();
    EXPECT_EQ(Importer::child(dir.path(), "CONFIG.MEG"), first);
}

TEST(Child, MissingFolderFindsNothing)
{
    TempDir dir;
    EXPECT_EQ(Importer::child(dir / "absent", "CONFIG.MEG"), std::nullopt);
}

TEST(UpperCase, MapsUnicodeLettersWhateverTheLocale)
{
    EXPECT_EQ(upperCased("cd1/tarvek.mix"), "CD1/TARVEK.MIX");
    EXPECT_EQ(upperCased("\xC3\xA9t\xC3\xA9"), "\xC3\x89T\xC3\x89");
    // The byte FF never occurs in valid UTF-8; it has to come through unchanged while the letters
    // on both sides of it are still mapped.
    EXPECT_EQ(upperCased("bad\xFFtail"), "BAD\xFFTAIL") << "invalid bytes stay";
}

}  // namespace
}  // namespace korv
