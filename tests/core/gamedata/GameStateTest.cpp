/*
 * Lays out a data folder on disk, has GameState::of evaluate it, and compares the four results:
 * missing shared files, whether anything is there, installed titles and titles with videos. The
 * four are judged separately, so a title can be installed while shared files are missing.
 * Readiness joins two of them, and the last tests check it on states built by hand, without a
 * disk.
 */
#include <gtest/gtest.h>
#include <functional>

#include "TestSupport.h"
#include "core/gamedata/GameState.h"

namespace korv {
namespace {

using test::CollectionLayout;
using test::TempDir;

const std::vector<std::string>& allRequired() { return GameFiles::required(); }

struct StateCase {
    const char* name;
    // Gets the path of a Data folder that does not exist yet, so a layout that does nothing leaves
    // no folder at all.
    std::function<void(const std::filesystem::path& data)> layout;
    // In the order of GameFiles::required(), since the lists are compared element by element.
    std::vector<std::string> missing;
    // One shared file or one installed title is enough to make this true. A texture archive alone
    // is not.
    bool any;
    std::set<std::string> installed;
    // Follows the movie archive alone, so a title can be listed here without being installed.
    std::set<std::string> videos;
};

void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

void collection(const std::filesystem::path& data, CollectionLayout layout)
{
    // makeCollection takes the game folder and puts Data inside it, hence the parent.
    test::makeCollection(data.parent_path(), layout);
}

class GameStateCases : public testing::TestWithParam<StateCase> {};

TEST_P(GameStateCases, EvaluatesTheDataFolder)
{
    TempDir dir;
    const auto data = dir / "Game" / "Data";
    GetParam().layout(data);
    GameState state = GameState::of(data);
    EXPECT_EQ(state.missing, GetParam().missing);
    EXPECT_EQ(state.any, GetParam().any);
    EXPECT_EQ(state.installed, GetParam().installed);
    EXPECT_EQ(state.videos, GetParam().videos);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GameStateCases,
    testing::Values(
        StateCase{"NoFolder", [](auto&) {}, allRequired(), false, {}, {}},
        StateCase{
            "EmptyData", [](auto& data) { std::filesystem::create_directories(data); }, allRequired(), false, {}, {}},
        StateCase{"SharedFilesOnly", [](auto& data) { collection(data, {.titles = {}}); }, {}, true, {}, {}},
        StateCase{"Complete", [](auto& data) { collection(data, {}); }, {}, true, {"EM", "SY"}, {"EM", "SY"}},
        StateCase{"MusicMissing",
                  [](auto& data) {
                      collection(data, {});
                      // A missing shared file leaves the titles installed. It shows in missing,
                      // and from there in isReady.
                      std::filesystem::remove(data / "MUSIC.MEG");
                  },
                  {"MUSIC.MEG"},
                  true,
                  {"EM", "SY"},
                  {"EM", "SY"}},
        StateCase{"LandmarkMissingKeepsVideos",
                  [](auto& data) {
                      collection(data, {});
                      // One landmark gone is enough to make EM not installed, while its movie
                      // archive still counts.
                      std::filesystem::remove(data / "KORRATHDATA/EMBERIS/CD1/GENERAL.MIX");
                  },
                  {},
                  true,
                  {"SY"},
                  {"EM", "SY"}},
        StateCase{"VideosWithoutTextures",
                  [](auto& data) {
                      collection(data, {.titles = {"SY"}});
                      // The collection holds SY only, so this archive is all there is of EM.
                      test::writeFile(data / "MOVIES_EM.MEG");
                  },
                  {},
                  true,
                  {"SY"},
                  {"EM", "SY"}},
        StateCase{"TitleWithoutSharedFiles",
                  [](auto& data) { collection(data, {.sharedFiles = std::vector<std::string>{}, .titles = {"EM"}}); },
                  allRequired(),
                  true,
                  {"EM"},
                  {"EM"}},
        StateCase{"OneSharedFileAlone",
                  [](auto& data) { test::writeFile(data / "CONFIG.MEG"); },
                  {"MEGAFILES.XML", "TEXTURES_SRGB.MEG", "TEXTURES_COMMON_SRGB.MEG", "SFX2D_EN-US.MEG", "MUSIC.MEG"},
                  true,
                  {},
                  {}},
        StateCase{"FolderWhereAFileIsExpected",
                  [](auto& data) {
                      collection(data, {.titles = {"EM"}, .movies = false});
                      std::filesystem::remove(data / "MUSIC.MEG");
                      // A folder of the right name counts as the file being present, so missing
                      // stays empty.
                      std::filesystem::create_directories(data / "MUSIC.MEG");
                  },
                  {},
                  true,
                  {"EM"},
                  {}},
        StateCase{"LandmarksInTheCopysLowerCase",
                  [](auto& data) {
                      collection(data, {.titles = {"EM"}});
                      const auto classic = data / "KORRATHDATA/EMBERIS";
                      // The file is renamed before its folder, because the path through CD1 may no
                      // longer lead anywhere afterwards. Landmarks are found whatever their letter
                      // case, so EM stays installed.
                      std::filesystem::rename(classic / "CD1/TARVEK.MIX", classic / "CD1/tarvek.mix");
                      std::filesystem::rename(classic / "CD1", classic / "cd1");
                  },
                  {},
                  true,
                  {"EM"},
                  {"EM"}},
        StateCase{"LowerCaseTextureArchiveIsNotFound",
                  [](auto& data) {
                      collection(data, {.titles = {"EM"}});
                      // The texture archive is looked up by its exact name, unlike the landmarks.
                      // EM is therefore not installed, though all its landmarks and its videos are
                      // there.
                      std::filesystem::rename(data / "TEXTURES_EM_SRGB.MEG", data / "textures_em_srgb.meg");
                  },
                  {},
                  true,
                  {},
                  {"EM"}},
        StateCase{"OnlyTextureArchive",
                  [](auto& data) { test::writeFile(data / "TEXTURES_EM_SRGB.MEG"); },
                  allRequired(),
                  false,
                  {},
                  {}}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST(GameState, ReadinessNeedsNothingMissing)
{
    GameState state{.missing = {"MUSIC.MEG"}, .any = true, .installed = {"EM", "SY"}, .videos = {}};
    // Both titles are installed, so the one missing shared file alone holds every title back.
    EXPECT_FALSE(state.isReady(*GameFiles::title("EM")));
    EXPECT_FALSE(state.anyReady());
    state.missing.clear();
    EXPECT_TRUE(state.isReady(*GameFiles::title("EM")));
    EXPECT_TRUE(state.anyReady());
    // With nothing missing, readiness now depends on the title itself: SY stays ready while EM is
    // not.
    state.installed = {"SY"};
    EXPECT_FALSE(state.isReady(*GameFiles::title("EM")));
    EXPECT_TRUE(state.isReady(*GameFiles::title("SY")));
}

TEST(GameState, EmptySnapshotHasNothingReady)
{
    // A state that was never evaluated must not pass for a usable game folder.
    GameState empty;
    EXPECT_FALSE(empty.any);
    EXPECT_FALSE(empty.anyReady());
}

}  // namespace
}  // namespace korv
