// Quitting the window while an import copies: the process ends cleanly,
// leaves no half-written file in place, and the next import completes. And
// while a move copies: the move ends within the quit's grace, and the next
// start finds the game files where it took them.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <stdexcept>

#include "ImportSupport.h"
#include "TestSupport.h"
#include "core/importer/SideFiles.h"

namespace korv {
namespace {

namespace fs = std::filesystem;

bool sameBytes(const fs::path& a, const fs::path& b)
{
    std::ifstream left(a, std::ios::binary);
    std::ifstream right(b, std::ios::binary);
    if (!left || !right || fs::file_size(a) != fs::file_size(b))
        return false;
    std::vector<char> one(1 << 20);
    std::vector<char> other(1 << 20);
    while (left) {
        left.read(one.data(), std::streamsize(one.size()));
        right.read(other.data(), std::streamsize(other.size()));
        if (left.gcount() != right.gcount() || !std::equal(one.begin(), one.begin() + left.gcount(), other.begin()))
            return false;
    }
    return true;
}

// The files in place below data that are not the source's bytes, and the
// side files of copies that did not finish.
std::vector<std::string> unlike(const fs::path& source, const fs::path& data, std::vector<std::string>& partial)
{
    std::vector<std::string> different;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = entry.path().lexically_relative(data).string();
        if (isSideName(entry.path().filename().string()))  // beside its destination
            partial.push_back(name);
        else if (!sameBytes(entry.path(), source / name))
            different.push_back(name);
    }
    return different;
}

bool sanitizerSpoke(const std::string& err)
{
    return err.find("Sanitizer") != std::string::npos || err.find("runtime error") != std::string::npos;
}

TEST(QuitDuringImport, EndsCleanlyAndTheNextImportCompletes)
{
    test::TempDir dir;
    const fs::path copy = dir / "copy";
    test::makeCollection(copy);
    test::writeSizedFile(copy / "Data/MEGAFILES.XML", 384ll << 20);  // the first file copied
    auto environment = test::isolatedEnvironment(dir.path());
    environment["KORV_HOME"] = (dir / "korv").string();

    auto window = environment;
    window["QT_QPA_PLATFORM"] = "offscreen";
    window["QT_PLUGIN_PATH"] = KORV_HAND_PLUGINS;
    window["QT_QPA_GENERIC_PLUGINS"] = "korvhand:" + copy.string();
    const auto quit = test::runProgram(KORV_APP_PATH, {}, {.environment = window, .alarmAfterSeconds = 120});
    EXPECT_EQ(quit.exitCode, 0) << quit.err;
    EXPECT_NE(quit.err.find("hand: closing while Copying "), std::string::npos) << quit.err;
    EXPECT_FALSE(sanitizerSpoke(quit.err)) << quit.err;
    const fs::path data = dir / "korv/Game/Data";
    std::vector<std::string> partial;
    EXPECT_EQ(unlike(copy / "Data", data, partial), std::vector<std::string>());

    const auto next = test::runProgram(KORV_APP_PATH, {"--import", copy.string()}, {.environment = environment});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_NE(next.out.find("ready\tEM,SY\nmissing\t\n"), std::string::npos) << next.out;
    partial.clear();
    EXPECT_EQ(unlike(copy / "Data", data, partial), std::vector<std::string>());
    EXPECT_EQ(partial, std::vector<std::string>());
    for (const auto& entry : fs::recursive_directory_iterator(copy / "Data")) {
        if (entry.is_regular_file()) {
            EXPECT_TRUE(fs::exists(data / fs::relative(entry.path(), copy / "Data"))) << entry.path();
        }
    }
}

TEST(QuitDuringMove, TheNextStartFindsTheGameFilesWhereTheMoveTookThem)
{
    test::TempDir dir;
    std::optional<test::PrivateTmpfs> drive;
    try {
        drive.emplace(dir / "drive", "800m");  // room for the copy and the free-space margin
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << error.what();
    }
    const fs::path copy = dir / "copy";
    test::makeCollection(copy);
    test::writeSizedFile(copy / "Data/MEGAFILES.XML", 128ll << 20);  // a copy of several parts
    const auto environment = test::isolatedEnvironment(dir.path());
    const auto imported = test::runProgram(KORV_APP_PATH, {"--import", copy.string()}, {.environment = environment});
    ASSERT_NE(imported.out.find("ready\tEM,SY\n"), std::string::npos) << imported.out;
    const fs::path old = dir / "home/.local/share/Korrath Lumivar for Mac/Game";
    ASSERT_TRUE(fs::is_directory(old));

    auto window = environment;
    window["QT_QPA_PLATFORM"] = "offscreen";
    window["QT_PLUGIN_PATH"] = KORV_HAND_PLUGINS;
    window["QT_QPA_GENERIC_PLUGINS"] = "korvhand:move:" + (dir / "drive").string();
    // No session bus, so no portal: Qt's own folder dialog, which the hand answers.
    window["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (dir / "no-bus").string();
    const auto quit = test::runProgram(KORV_APP_PATH, {}, {.environment = window, .alarmAfterSeconds = 120});
    EXPECT_EQ(quit.exitCode, 0) << quit.err;
    EXPECT_NE(quit.err.find("hand: closing while Moving the game files\u2026"), std::string::npos) << quit.err;
    EXPECT_FALSE(sanitizerSpoke(quit.err)) << quit.err;
    EXPECT_FALSE(fs::exists(old));
    EXPECT_FALSE(fs::exists(dir / "drive/.Game.moving"));
    std::vector<std::string> partial;
    EXPECT_EQ(unlike(copy / "Data", dir / "drive/Game/Data", partial), std::vector<std::string>());

    const auto next = test::runProgram(KORV_APP_PATH, {"--import", copy.string()}, {.environment = environment});
    EXPECT_NE(next.out.find("note\tEverything was already in place.\nready\tEM,SY\nmissing\t\n"), std::string::npos)
        << next.out;
}

}  // namespace
}  // namespace korv
