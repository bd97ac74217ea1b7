// The move of the game files across volumes: when the destination fills
// up on the way, past a free-space check that could not see it coming, and
// with the side files of an interrupted import among the game files.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ImportSupport.h"
#include "TestSupport.h"
#include "core/gamedata/GameFolderMove.h"
#include "core/gamedata/MoveJournal.h"
#include "core/importer/FileCopy.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using namespace test;

TEST(GameFolderMove, AFullDestinationNamesTheFileAndTheReason)
{
    TempDir dir;
    std::optional<PrivateTmpfs> drive;
    try {
        drive.emplace(dir / "drive", "16m");
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << error.what();
    }
    const fs::path from = dir / "old/Game";
    makeCollection(from);
    writeSizedFile(from / "Data/MEGAFILES.XML", 3 * copyChunkSize);
    const auto before = snapshot(from);
    std::vector<double> fractions;
    const Result<> moved = moveGameFolder(
        from, dir / "drive", [&](double fraction) { fractions.push_back(fraction); },
        [](const fs::path&) { return std::nullopt; });
    EXPECT_EQ(moved, Result<>::failure(
                         "The game files were not moved: MEGAFILES.XML could not be copied: No space left on device"));
    EXPECT_FALSE(fractions.empty());
    EXPECT_EQ(snapshot(from), before);
    EXPECT_TRUE(fs::is_empty(dir / "drive"));
    EXPECT_EQ(MoveJournal::usual().read(), std::nullopt);
}

// The copy's own side files have such names: an import's leftovers stay
// behind, with the old folder, and every game file arrives.
TEST(GameFolderMove, TheSideFilesOfAnImportAreNotCopiedAcross)
{
    TempDir dir;
    std::optional<PrivateTmpfs> drive;
    try {
        drive.emplace(dir / "drive", "600m");  // the free-space margin and the copy
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << error.what();
    }
    const fs::path from = dir / "old/Game";
    makeCollection(from);
    const auto gameFiles = snapshot(from);
    for (const char* leftover : {"Data/.importing-0", "Data/KORRATHDATA/EMBERIS/CD1/.importing-1", ".importing/0"})
        writeFile(from / leftover, "part of a copy");
    const Result<> moved = moveGameFolder(from, dir / "drive", [](double) {});
    ASSERT_TRUE(moved.ok()) << moved.reason();
    EXPECT_EQ(sideFilesBelow(dir / "drive/Game"), std::vector<std::string>{});
    EXPECT_EQ(snapshot(dir / "drive/Game").size(), gameFiles.size());
    for (const auto& [name, _] : gameFiles)
        EXPECT_TRUE(fs::exists(dir / "drive/Game" / name)) << name;
}

TEST(GameFolderMove, AGameFolderWithAnImportsSideFilesCanBeAdopted)
{
    struct Case {
        const char* what;
        const char* file;
        bool adopted;
    } cases[] = {
        {"a side file", "Data/.importing-4", true},
        {"an older run's folder of them", "Data/.importing/4", true},
        {"a file of the user's", "Data/NOTES.TXT", false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        makeCollection(dir / "Game");
        writeFile(dir / "Game" / c.file, "x");
        EXPECT_EQ(canAdopt(dir / "Game"), c.adopted) << c.what;
    }
}

}  // namespace
}  // namespace korv
