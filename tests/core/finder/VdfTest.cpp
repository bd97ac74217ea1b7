/*
 * Checks the reading of VDF text in two layers: parseVdf turns text into a tree of entries, and
 * steamLibraries draws the library folders from such text. Parsed trees are flattened by shape, so
 * that a case can state its expected tree as one short string. Damaged text is no error in either
 * layer: what was complete before the damage is kept and the rest is dropped.
 */
#include <gtest/gtest.h>

#include "core/finder/SteamLibraries.h"
#include "core/finder/Vdf.h"

namespace korv {
namespace {

// Entries in a short form: key=value, key{...}, separated by spaces.
std::string shape(const std::vector<VdfEntry>& entries)
{
    std::string out;
    for (const VdfEntry& entry : entries) {
        // The space goes between siblings only, so an empty list gives an empty string and an
        // empty block reads a{}.
        if (!out.empty())
            out += ' ';
        out += entry.key;
        // An entry shows either its children or its value. An empty key with an empty value comes
        // out as a lone equals sign.
        out += entry.block ? "{" + shape(entry.children) + "}" : "=" + entry.value;
    }
    return out;
}

struct VdfCase {
    const char* name;
    std::string text;
    std::string entries;
};

void PrintTo(const VdfCase& c, std::ostream* out) { *out << c.name; }

class ParseVdf : public testing::TestWithParam<VdfCase> {};

TEST_P(ParseVdf, ReadsWhatIsWellFormed) { EXPECT_EQ(shape(parseVdf(GetParam().text)), GetParam().entries); }

// In the raw strings a backslash reaches the parser as written. So in C:\Games\new the \G is no
// known escape and stays, while \n becomes a line break. A key whose value is cut off is dropped
// with it, as "c" is in UnterminatedQuote. A stray closing brace, or one where a value is due,
// ends the whole reading: in KeyBeforeACloseEndsTheReading "e" and "f" are lost although they are
// well formed.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseVdf,
    testing::Values(VdfCase{"QuotedPair", R"("key" "value")", "key=value"},
                    VdfCase{"NestedBlocks", "\"a\"\n{\n\t\"b\"\t\"c\"\n\t\"d\" { \"e\" \"f\" }\n}\n\"g\" \"h\"",
                            "a{b=c d{e=f}} g=h"},
                    VdfCase{"EmptyBlockAndEmptyTexts", R"("a" {} "" "")", "a{} ="},
                    VdfCase{"Escapes", R"("k" "q\"x\\y\nz\tw")", "k=q\"x\\y\nz\tw"},
                    VdfCase{"UnknownEscapeKeepsItsBackslash", R"("p" "C:\Games\new")", "p=C:\\Games\new"},
                    VdfCase{"Comments", "// top\n\"a\" \"b\" // after\n\"c\" // between\n\"d\"", "a=b c=d"},
                    VdfCase{"SlashesInsideQuotesAreText", R"("url" "http://host//x")", "url=http://host//x"},
                    VdfCase{"BareWords", "a { b c\n d \"e\" }", "a{b=c d=e}"},
                    VdfCase{"CarriageReturns", "\"a\"\r\n{\r\n\"b\"\t\"c\"\r\n}\r\n", "a{b=c}"},
                    VdfCase{"Empty", "", ""}, VdfCase{"OnlyAComment", "// nothing", ""},
                    VdfCase{"UnterminatedQuote", R"("a" "b" "c" "unfinished)", "a=b"},
                    VdfCase{"BackslashBeforeTheEnd", "\"a\" \"b\" \"c\" \"d\\", "a=b"},
                    VdfCase{"UnclosedBlocksKeepWhatTheyHeld", R"("a" { "b" "c" "d" { "e" "f")", "a{b=c d{e=f}}"},
                    VdfCase{"ExtraCloseEndsTheReading", R"("a" "b" } "c" "d")", "a=b"},
                    VdfCase{"KeyWithoutValueAtTheEnd", R"("a" "b" "c")", "a=b"},
                    VdfCase{"KeyBeforeACloseEndsTheReading", R"("a" { "b" "c" "d" } "e" "f")", "a{b=c}"},
                    VdfCase{"BlockWithoutKey", R"({ "a" "b" })", ""},
                    VdfCase{"BlockAfterBlockOpen", R"("a" { { "b" "c" } })", "a{}"}),
    [](const testing::TestParamInfo<VdfCase>& info) { return std::string(info.param.name); });

TEST(ParseVdf, TooDeepNestingEndsTheReadingWithTheOuterLevelsKept)
{
    std::string text;
    // None of the blocks is closed, so this also relies on unclosed blocks being kept.
    for (int i = 0; i < 100000; ++i)
        text += "\"k\" {";
    const std::vector<VdfEntry> entries = parseVdf(text);
    int depth = 0;
    // Each level holds one entry at most, so following the first child counts the levels. The
    // entry on the 64th has no children, which ends the loop.
    for (const std::vector<VdfEntry>* level = &entries; !level->empty(); level = &level->front().children)
        ++depth;
    EXPECT_EQ(depth, 64);
}

TEST(FindVdfEntry, IgnoresLetterCaseAndTakesTheFirst)
{
    const std::vector<VdfEntry> entries = parseVdf(R"("Path" "one" "PATH" "two")");
    // Stops the test here on null, before the next line reads through the pointer.
    ASSERT_NE(findVdfEntry(entries, "path"), nullptr);
    EXPECT_EQ(findVdfEntry(entries, "path")->value, "one");
    EXPECT_EQ(findVdfEntry(entries, "label"), nullptr);
}

struct LibrariesCase {
    const char* name;
    std::string text;
    // Compared as a list, so the order of the file counts too.
    std::vector<std::filesystem::path> libraries;
};

void PrintTo(const LibrariesCase& c, std::ostream* out) { *out << c.name; }

class SteamLibraries : public testing::TestWithParam<LibrariesCase> {};

TEST_P(SteamLibraries, ListsTheLibraryFolders) { EXPECT_EQ(steamLibraries(GetParam().text), GetParam().libraries); }

// A numbered entry gives its folder either as its own value or as the "path" inside its block. A
// key must be a number throughout, so "1x" is passed over, and a "path" that is itself a block
// counts as no path. In CutShortKeepsTheLibrariesReadSoFar the quote around /cu never closes, so
// entry 1 has no path and only /first remains. The outer key must be libraryfolders, in whatever
// letter case.
INSTANTIATE_TEST_SUITE_P(
    Files, SteamLibraries,
    testing::Values(
        LibrariesCase{"CurrentLayout",
                      R"("libraryfolders" {
                           "0" { "path" "/home/ana/.local/share/Steam" "label" "" "apps" { "2229830" "1" } }
                           "1" { "label" "Games" "path" "/mnt/games/SteamLibrary" }
                         })",
                      {"/home/ana/.local/share/Steam", "/mnt/games/SteamLibrary"}},
        LibrariesCase{"OlderLayout",
                      R"("LibraryFolders" {
                           "TimeNextStatsReport" "1662023416"
                           "ContentStatsID" "-3624517832212547012"
                           "1" "/media/ana/Drive/SteamLibrary"
                           "2" "/srv/steam"
                         })",
                      {"/media/ana/Drive/SteamLibrary", "/srv/steam"}},
        LibrariesCase{"EscapedBackslashes", R"("libraryfolders" { "1" "D:\\Games\\Steam" })", {"D:\\Games\\Steam"}},
        LibrariesCase{"BlocksWithoutAPathAndEmptyPathsAreSkipped",
                      R"("libraryfolders" { "0" { "label" "x" } "1" { "path" "" } "2" { "path" { } } "3" "/a" })",
                      {"/a"}},
        LibrariesCase{"OnlyNumberedEntriesAreLibraries",
                      R"("libraryfolders" { "contentstatsid" "/not" "1x" "/not" "7" "/yes" })",
                      {"/yes"}},
        LibrariesCase{"CutShortKeepsTheLibrariesReadSoFar",
                      "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/first\"\n\t}\n"
                      "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/cu",
                      {"/first"}},
        LibrariesCase{"OtherFile", R"("AppState" { "0" "/not" })", {}}, LibrariesCase{"Empty", "", {}}),
    [](const testing::TestParamInfo<LibrariesCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korv
