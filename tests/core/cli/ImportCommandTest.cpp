/*
 * Checks the import command in process, from its arguments to the lines it prints. Two tests call
 * the argument and summary functions on literal values. The third runs a whole import onto a
 * volume too small for it, and compares both the output and the file left at the destination.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ImportSupport.h"
#include "TestSupport.h"
#include "core/cli/ImportCommand.h"

namespace korv {
namespace {

using Paths = std::vector<std::filesystem::path>;

// Empty arguments after the flag are dropped, so "", "a", "" leaves only "a". If nothing remains,
// the result is an empty list, not nullopt, because the flag was still given.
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
        {{"/app/korv", "--import", ""}, Paths{}},
        {{"/app/korv", "--import", "", "a", ""}, Paths{"a"}},
        {{"--import", "a"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportCommand::folders(c.arguments), c.folders) << testing::PrintToString(c.arguments);
}

TEST(ImportCommand, SummaryListsReadyKeysAndMissingFiles)
{
    EXPECT_EQ(ImportCommand::summary(GameState{.missing = {}, .any = true, .installed = {"SY", "EM"}, .videos = {}}),
              "ready\tEM,SY\nmissing\t");
    EXPECT_EQ(ImportCommand::summary(
                  GameState{.missing = {"CONFIG.MEG", "MUSIC.MEG"}, .any = true, .installed = {"EM"}, .videos = {}}),
              "ready\t\nmissing\tCONFIG.MEG,MUSIC.MEG");
    EXPECT_EQ(ImportCommand::summary(GameState{.missing = {}, .any = true, .installed = {"SY"}, .videos = {}}),
              "ready\tSY\nmissing\t");
}

TEST(ImportCommand, FullDiskEndsWithOneErrorLineAndKeepsTheOldFile)
{
    namespace fs = std::filesystem;
    test::TempDir dir;
    test::GameParentSetting setting(dir / "parent");
    // Mounted before the old file is written below it, so that file lies on the small volume.
    test::PrivateTmpfs disk(dir / "parent", "2m");
    const fs::path copy = dir / "copy";
    test::makeCollection(copy, {.titles = {"EM"}});
    // With every other file emptied, only the two sized below count towards progress: 1 MiB of 4
    // MiB gives the 0.250 expected.
    for (const auto& entry : fs::recursive_directory_iterator(copy))
        if (entry.is_regular_file())
            fs::resize_file(entry.path(), 0);
    test::writeSizedFile(copy / "Data/CONFIG.MEG", 1 << 20);
    // At 3 MiB this cannot fit on the 2 MiB volume, so its copy fails partway.
    test::writeSizedFile(copy / "Data/TEXTURES_EM_SRGB.MEG", 3 << 20);
    test::writeFile(dir / "parent/Game/Data/TEXTURES_EM_SRGB.MEG", "old");

    std::ostringstream out;
    // Claims a trillion free bytes, so the run gets past the check for room and meets the full
    // disk while copying.
    ImportCommand::run({copy}, out, [](const fs::path&) { return 1'000'000'000'000LL; });
    EXPECT_EQ(out.str(), "progress\t0.250 CONFIG.MEG\n"
                         "error\tTEXTURES_EM_SRGB.MEG could not be copied: No space left on device\n"
                         "ready\t\nmissing\t\n");
    // A failed copy must leave the earlier file whole, neither cut short nor removed.
    EXPECT_EQ(test::readFile(dir / "parent/Game/Data/TEXTURES_EM_SRGB.MEG"), "old");
}

}  // namespace
}  // namespace korv
