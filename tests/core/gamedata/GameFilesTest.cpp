/*
 * Pins down the built-in catalogue of required files and titles: its order, its lookup by key, and
 * the rules between a title's fields that other code can lean on.
 */
#include <gtest/gtest.h>

#include "core/gamedata/GameFiles.h"

namespace korv {
namespace {

TEST(GameFiles, CatalogueOrderAndLookup)
{
    ASSERT_EQ(GameFiles::required().size(), 6u);
    EXPECT_EQ(GameFiles::required().front(), "MEGAFILES.XML");
    EXPECT_EQ(GameFiles::required().back(), "MUSIC.MEG");
    ASSERT_EQ(GameFiles::titles().size(), 2u);
    EXPECT_EQ(GameFiles::titles()[0].key, "EM");
    EXPECT_EQ(GameFiles::titles()[1].key, "SY");
    EXPECT_EQ(GameFiles::title("SY")->name, "Sylvane");
    EXPECT_EQ(GameFiles::title("XX"), nullptr);
    // Keys are matched by exact letter case.
    EXPECT_EQ(GameFiles::title("em"), nullptr);
}

TEST(GameFiles, EveryLandmarkOfATitleWithPartsLiesInAPart)
{
    for (const Title& title : GameFiles::titles()) {
        if (!title.parts)
            continue;
        for (const std::string& landmark : title.landmarks) {
            // Without a slash, find gives npos and the whole landmark is taken as the folder.
            std::string folder = landmark.substr(0, landmark.find('/'));
            EXPECT_NE(std::find(title.parts->begin(), title.parts->end(), folder), title.parts->end()) << landmark;
        }
    }
}

TEST(GameFiles, EmptySavesIsARealValue)
{
    EXPECT_EQ(GameFiles::title("EM")->saves, "");
    // EM has no parts at all, which is told apart from an empty list of them.
    EXPECT_FALSE(GameFiles::title("EM")->parts.has_value());
    EXPECT_EQ(GameFiles::title("SY")->saves, "Sylvane");
}

}  // namespace
}  // namespace korv
