/*
 * Checks the import command's handling of text at both ends: which arguments become folders, and
 * how a game state becomes the closing "ready" and "missing" lines. Both functions are called
 * directly with literal values, so no import runs.
 */
#include <gtest/gtest.h>

#include "cli/ImportCommand.h"

namespace korv {
namespace {

using Paths = std::vector<std::filesystem::path>;

// No flag gives nullopt, while a flag with nothing after it gives an empty list. The first
// argument is never taken as the flag, and a second "--import" counts as a folder.
TEST(ImportCommand, FoldersFollowTheFirstImportFlag)
{
    struct Case {
        std::vector<std::string> arguments;
        std::optional<Paths> folders;
    } cases[] = {
        {{"/app/korv"}, std::nullopt},
        {{"/app/korv", "--Import", "a"}, std::nullopt},
        {{"/app/korv", "--import=a"}, std::nullopt},
        {{"/app/korv", "--import"}, Paths{}},
        {{"/app/korv", "first", "--import", "second", "third"}, Paths{"second", "third"}},
        {{"/app/korv", "--import", "first", "--import"}, Paths{"first", "--import"}},
        {{"/app/korv", "--import", "rel/dir", "/abs"}, Paths{"rel/dir", "/abs"}},
        {{"--import", "a"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportCommand::folders(c.arguments), c.folders) << testing::PrintToString(c.arguments);
}

// Keys come out sorted, so SY, EM prints as EM,SY. Any missing file empties the ready list, even
// with EM installed.
TEST(ImportCommand, SummaryListsReadyKeysAndMissingFiles)
{
    EXPECT_EQ(ImportCommand::summary(GameState{.missing = {}, .any = true, .installed = {"SY", "EM"}, .videos = {}}),
              "ready\tEM,SY\nmissing\t");
    EXPECT_EQ(ImportCommand::summary(GameState{.missing = {"CONFIG.MEG", "MUSIC.MEG"}, .any = true, .installed = {"EM"}, .videos = {}}),
              "ready\t\nmissing\tCONFIG.MEG,MUSIC.MEG");
    EXPECT_EQ(ImportCommand::summary(GameState{.missing = {}, .any = true, .installed = {"SY"}, .videos = {}}),
              "ready\tSY\nmissing\t");
}

}  // namespace
}  // namespace korv
