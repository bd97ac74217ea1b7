// The move of the game files across volumes when the destination fills
// up on the way, past a free-space check that could not see it coming.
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

}  // namespace
}  // namespace korv
