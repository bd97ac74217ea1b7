// Runs the built program the way a script would and reads its whole output.
#include <gtest/gtest.h>
#include <csignal>

#include "TestSupport.h"

namespace korv {
namespace {

using test::TempDir;

// The runs' output is compared as a whole, so the order of these names and the commas without
// spaces are part of what is checked. Only the files the titles share are listed, not those of a
// single title.
const std::string allMissing =
    "missing\tMEGAFILES.XML,CONFIG.MEG,TEXTURES_SRGB.MEG,TEXTURES_COMMON_SRGB.MEG,SFX2D_EN-US.MEG,MUSIC.MEG\n";

// With no folder after "--import" the search finds nothing.
const std::string noCollection =
    "error\tNo Korrath Lumivar Collection was found there. Choose the game's folder (it has a folder called Data "
    "inside, with CONFIG.MEG in it): on a PC with Steam it is in steamapps/common.\n";

// Adds only the program's path. A KORV_HOME, display or time limit that a test relies on has to be
// in the options it passes.
test::RunResult runApp(const std::vector<std::string>& arguments, test::RunOptions options)
{
    return test::runProgram(KORV_APP_PATH, arguments, options);
}

// Writes the settings file whole, replacing an earlier one, under the home folder inside dir. The
// run sees it only with an environment made from the same dir. The folder stored is the parent:
// for "elsewhere" the game files are looked for in "elsewhere/Game".
void storeGameFolderSetting(const TempDir& dir, const std::string& folder)
{
    test::writeFile(dir / "home/.config/Korrath Lumivar/Korrath Lumivar for Mac.conf",
                    "[General]\nGameFilesFolder=" + folder + "\n");
}

// A search that finds nothing is still a finished run: the status stays 0 and the error line on
// standard output is what tells a script. The ready and missing lines follow it all the same.
TEST(Program, ImportModeWithNothingInstalled)
{
    TempDir dir;
    auto environment = test::isolatedEnvironment(dir.path());
    environment["KORV_HOME"] = (dir / "korv").string();
    // With neither display variable given a value, the run can only pass if import mode gets by
    // without a display.
    environment["DISPLAY"] = std::nullopt;
    environment["WAYLAND_DISPLAY"] = std::nullopt;
    auto result = runApp({"--import", "/nonexistent"}, {.environment = environment});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, noCollection + "ready\t\n" + allMissing);
    EXPECT_FALSE(std::filesystem::exists(dir / "korv")) << "a failed search creates nothing";
}

TEST(Program, ImportModeReportsAnInstalledCopyUnderHome)
{
    TempDir dir;
    test::makeCollection(dir / "korv/Game");
    auto environment = test::isolatedEnvironment(dir.path());
    environment["KORV_HOME"] = (dir / "korv").string();
    // The stored folder holds no game. If it won over KORV_HOME, the ready line would come out
    // empty instead of naming both titles.
    storeGameFolderSetting(dir, (dir / "elsewhere").string());
    auto result = runApp({"--import"}, {.environment = environment});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, noCollection + "ready\tEM,SY\nmissing\t\n");
}

// An empty KORV_HOME counts as set: it means the working directory itself, so "" and "." both lead
// to work/Game, while "korv" leads to work/korv/Game. It does not fall back to the stored setting
// or the support folder.
TEST(Program, RelativeOrEmptyHomeIsTakenFromTheWorkingDirectory)
{
    struct Case {
        const char* home;
        const char* gameFolder;  // below the working directory
    } cases[] = {{"korv", "korv/Game"}, {"", "Game"}, {".", "Game"}};
    for (const Case& c : cases) {
        TempDir dir;
        test::makeCollection(dir / "work" / c.gameFolder, {.titles = {"SY"}});
        auto environment = test::isolatedEnvironment(dir.path());
        environment["KORV_HOME"] = c.home;
        auto result = runApp({"--import"}, {.environment = environment, .workingDirectory = dir / "work"});
        EXPECT_EQ(result.out, noCollection + "ready\tSY\nmissing\t\n") << "KORV_HOME=" << c.home;
    }
}

TEST(Program, WithoutHomeTheStoredFolderHoldsTheGame)
{
    TempDir dir;
    test::makeCollection(dir / "elsewhere/Game", {.titles = {"EM"}});
    auto environment = test::isolatedEnvironment(dir.path());
    storeGameFolderSetting(dir, (dir / "elsewhere").string());
    auto result = runApp({"--import"}, {.environment = environment});
    EXPECT_EQ(result.out, noCollection + "ready\tEM\nmissing\t\n");
}

// A stored but empty folder counts as no setting, so the lookup goes on to the support folder
// instead of taking "" as a path.
TEST(Program, WithoutHomeOrSettingTheSupportFolderHoldsTheGame)
{
    TempDir dir;
    test::makeCollection(dir / "home/.local/share/Korrath Lumivar for Mac/Game", {.titles = {"SY"}});
    auto environment = test::isolatedEnvironment(dir.path());
    storeGameFolderSetting(dir, "");
    auto result = runApp({"--import"}, {.environment = environment});
    EXPECT_EQ(result.out, noCollection + "ready\tSY\nmissing\t\n");
}

// Both titles have their own files here, yet one missing shared file keeps both off the ready
// line. The missing line then names just that file.
TEST(Program, SharedFileMissingMeansNothingReady)
{
    TempDir dir;
    test::makeCollection(dir / "korv/Game");
    std::filesystem::remove(dir / "korv/Game/Data/MUSIC.MEG");
    auto environment = test::isolatedEnvironment(dir.path());
    environment["KORV_HOME"] = (dir / "korv").string();
    auto result = runApp({"--import"}, {.environment = environment});
    EXPECT_EQ(result.out, noCollection + "ready\t\nmissing\tMUSIC.MEG\n");
}

TEST(Program, AnEmptyFolderArgumentIsNotTheWorkingDirectory)
{
    TempDir dir;
    // The collection lies directly in the working directory, so an empty argument resolved as a
    // relative path would find it and import it into KORV_HOME.
    test::makeCollection(dir / "work");
    auto environment = test::isolatedEnvironment(dir.path());
    environment["KORV_HOME"] = (dir / "korv").string();
    auto result = runApp({"--import", ""}, {.environment = environment, .workingDirectory = dir / "work"});
    EXPECT_EQ(result.out, noCollection + "ready\t\n" + allMissing);
    EXPECT_FALSE(std::filesystem::exists(dir / "korv")) << "nothing was imported";
}

// Which libraries the dynamic loader reports loading for one import run.
std::string loadedLibraries(bool withHome)
{
    TempDir dir;
    auto environment = test::isolatedEnvironment(dir.path());
    if (withHome)
        environment["KORV_HOME"] = (dir / "korv").string();
    // Makes glibc's dynamic loader write its library searches to standard error, which is why that
    // stream is returned.
    environment["LD_DEBUG"] = "libs";
    auto result = runApp({"--import"}, {.environment = environment});
    EXPECT_EQ(result.exitCode, 0);
    // The callers mostly check that a name is absent, which an empty report would also satisfy.
    // Finding libc first shows that the loader did report.
    EXPECT_NE(result.err.find("libc.so"), std::string::npos) << "the loader's report is there";
    return result.err;
}

TEST(Program, ImportModeLoadsNoGuiLibrary)
{
    // Both ways matter: without KORV_HOME the setting is read through Qt Core, and that must not
    // bring in a GUI library either.
    for (bool withHome : {true, false}) {
        std::string loaded = loadedLibraries(withHome);
        for (const char* library : {"libQt6Gui", "libQt6Quick", "libQt6Widgets", "libkorv_window"})
            EXPECT_EQ(loaded.find(library), std::string::npos) << library;
    }
}

TEST(Program, ImportModeLoadsQtCoreOnlyToReadTheSetting)
{
    EXPECT_EQ(loadedLibraries(true).find("libQt6Core"), std::string::npos) << "KORV_HOME needs no setting";
    std::string loaded = loadedLibraries(false);
    EXPECT_NE(loaded.find("libkorv_settings"), std::string::npos);
    EXPECT_NE(loaded.find("libQt6Core"), std::string::npos);
}

// The program file is copied alone, so no library lies beside it. With KORV_HOME not set here the
// run needs the setting; it reports the failure on standard error and carries on to a normal
// result with status 0.
TEST(Program, ASettingsLibraryThatCannotBeLoadedIsSaid)
{
    TempDir dir;
    const auto program = dir / "Copy.app/Contents/MacOS/program";
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::copy_file(KORV_APP_PATH, program);
    auto result = test::runProgram(program, {"--import"}, {.environment = test::isolatedEnvironment(dir.path())});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("The settings could not be read: "), std::string::npos) << result.err;
    EXPECT_EQ(result.out, noCollection + "ready\t\n" + allMissing);
}

// The options other than "--import" are answered before anything of window
// mode loads: no display is needed and no Qt GUI library is loaded.
TEST(Program, HelpAndVersionAnswerOnStandardOutputWithoutADisplay)
{
    const std::string usage = "Usage: " KORV_LAUNCHER_NAME " [--import [FOLDER]...]\n";
    const std::string version = "Korrath Lumivar for Mac " KORV_EXPECTED_VERSION "\n";
    // The first known option decides. "stray" is passed over as no option, "--version" then wins
    // over the later "--help", and "--no-such-option" is not reached once "--help" has been
    // answered. The lines are held by reference, so usage and version must outlive the cases.
    struct Case {
        std::vector<std::string> arguments;
        const std::string& firstLine;
    } cases[] = {{{"--help"}, usage},
                 {{"--version"}, version},
                 {{"stray", "--version", "--help"}, version},
                 {{"--help", "--no-such-option"}, usage}};
    for (const Case& c : cases) {
        TempDir dir;
        auto environment = test::isolatedEnvironment(dir.path());
        for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment[display] = std::nullopt;
        environment["LD_DEBUG"] = "libs";
        // The alarm bounds a run that opens a window instead of answering, since window mode does
        // not end by itself.
        auto result = runApp(c.arguments, {.environment = environment, .alarmAfterSeconds = 10});
        const std::string what = c.arguments.front() + " ... " + c.arguments.back();
        EXPECT_EQ(result.exitCode, 0) << what << ": " << result.err;
        // Only the first line is compared, its newline included. In output without a newline, npos
        // + 1 wraps to 0, so the text compared is empty and the check fails.
        EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1), c.firstLine) << what;
        for (const char* library : {"libQt6Gui", "libkorv_window"})
            EXPECT_EQ(result.err.find(library), std::string::npos) << what << " loads " << library;
    }
}

TEST(Program, TheUsageNamesEveryOptionAndVariable)
{
    auto result = runApp({"--help"}, {});
    for (const char* word : {"--import", "--help", "--version", "KORV_HOME", "KORV_DEPOTDOWNLOADER"})
        EXPECT_NE(result.out.find(word), std::string::npos) << word << " in:\n" << result.out;
}

TEST(Program, AnUnknownOptionIsSaidOnStandardErrorWithStatusTwo)
{
    // Names must match exactly: no short form, no other letter case, no attached value, and "--"
    // is not taken as an end of options. The "--help" that follows each shows that the earlier
    // unknown option decides.
    for (const char* option : {"--bogus", "-h", "--Help", "--version=1", "--"}) {
        TempDir dir;
        auto environment = test::isolatedEnvironment(dir.path());
        environment["QT_QPA_PLATFORM"] = "offscreen";
        auto result = runApp({"folder", option, "--help"}, {.environment = environment, .alarmAfterSeconds = 10});
        EXPECT_EQ(result.exitCode, 2) << option;
        EXPECT_EQ(result.out, "") << option;
        EXPECT_EQ(result.err, KORV_LAUNCHER_NAME ": unknown option '" + std::string(option) +
                                  "'\nTry '" KORV_LAUNCHER_NAME " --help' for the options.\n");
    }
}

// "--import" anywhere selects import mode: what comes before it is ignored,
// options included, and what comes after it is a folder.
TEST(Program, ImportModeComesBeforeTheOtherOptions)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus", "--import"}, {"--help", "--import"}, {"--import", "--version"}};
    for (const auto& arguments : cases) {
        TempDir dir;
        auto environment = test::isolatedEnvironment(dir.path());
        environment["KORV_HOME"] = (dir / "korv").string();
        // Here "--version" after "--import" is a folder name relative to the working directory.
        // The fresh folder has nothing called that, so all three cases give the same output.
        auto result = runApp(arguments, {.environment = environment, .workingDirectory = dir.path()});
        EXPECT_EQ(result.exitCode, 0) << arguments.front();
        EXPECT_EQ(result.out, noCollection + "ready\t\n" + allMissing) << arguments.front();
    }
}

TEST(Program, WindowModePrintsNothingAndKeepsRunning)
{
    TempDir dir;
    auto environment = test::isolatedEnvironment(dir.path());
    environment["KORV_HOME"] = (dir / "korv").string();
    environment["QT_QPA_PLATFORM"] = "offscreen";
    auto result = runApp({"some", "arguments"}, {.environment = environment, .alarmAfterSeconds = 3});
    // Ending by the alarm is the pass: it shows the program was still running after three seconds.
    // A crash or an early exit would leave another signal or none.
    EXPECT_EQ(result.signal, SIGALRM) << "exit " << result.exitCode << ": " << result.err;
    EXPECT_EQ(result.out, "");
}

}  // namespace
}  // namespace korv
