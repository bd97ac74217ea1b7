/*
 * Checks which folders are chosen for support files, logs and the game's parent, by passing in
 * plain paths and comparing the paths that come back. A given home overrides the per-user folders
 * and the stored setting alike. Without one, the stored setting decides the game's parent if it is
 * an absolute path, and the support folder stands in otherwise.
 */
#include <gtest/gtest.h>

#include "core/gamedata/Places.h"

namespace korv {
namespace {

const std::filesystem::path appSupport = "/users/ana/.local/share";
const std::filesystem::path library = "/users/ana/.local/state";

TEST(Places, HomeHoldsEverything)
{
    const std::optional<std::filesystem::path> home = "/tmp/f";
    EXPECT_EQ(Places::supportFor(home, appSupport), "/tmp/f");
    EXPECT_EQ(Places::logsFor(home, library), "/tmp/f/Logs");
    EXPECT_EQ(Places::gameParentFor(home, std::string("/Volumes/Big"), "/tmp/f"), "/tmp/f");
}

TEST(Places, WithoutHomeThePerUserFolders)
{
    EXPECT_EQ(Places::supportFor(std::nullopt, appSupport), appSupport / "Korrath Lumivar for Mac");
    EXPECT_EQ(Places::logsFor(std::nullopt, library), library / "Logs/Korrath Lumivar for Mac");
}

TEST(Places, GameParentFollowsTheSetting)
{
    const std::filesystem::path support = appSupport / "Korrath Lumivar for Mac";
    // A stored absolute path is expected back unchanged even where nothing need exist, as with
    // /no/longer/there: being absolute is what counts.
    struct Case {
        std::optional<std::string> stored;
        std::filesystem::path expected;
    } cases[] = {
        {std::nullopt, support},
        {std::string(), support},
        {std::string("/Volumes/Big"), "/Volumes/Big"},
        {std::string("/no/longer/there"), "/no/longer/there"},
        // Not absolute: as if none were stored.
        {std::string("rel"), support},
        {std::string("~/games"), support},
        {std::string("./Big"), support},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Places::gameParentFor(std::nullopt, c.stored, support), c.expected) << c.stored.value_or("(none)");
}

}  // namespace
}  // namespace korv
