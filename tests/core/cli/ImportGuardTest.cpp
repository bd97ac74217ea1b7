// The import mode against hostile copies, concurrent runs, readers that go
// away and power cuts, run the way a script would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "ImportRun.h"
#include "ImportSupport.h"
#include "TestSupport.h"
#include "core/importer/FileCopy.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using namespace test;

constexpr long long chunk = copyChunkSize;

const std::string busy =
    "The game files are being changed by another run of Korrath Lumivar for Mac. Try again when it has finished.";

// The lines before the closing "ready" and "missing" lines.
std::string runLines(const std::string& out) { return out.substr(0, out.find("ready\t")); }

void makeSocket(const fs::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.native().size(), sizeof address.sun_path);
    path.native().copy(address.sun_path, path.native().size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

TEST(ImportGuard, OnlyRegularFilesAreCopiedAndOpeningNeverWaits)
{
    struct Case {
        const char* what;
        const char* file;
        std::function<void(const fs::path&)> make;
        std::string missing;
    } cases[] = {
        {"a FIFO", "MUSIC.MEG", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, "MUSIC.MEG"},
        {"a link to a device", "SFX3D.MEG", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, ""},
        {"a socket", "MUSIC.MEG", makeSocket, "MUSIC.MEG"},
    };
    for (const Case& c : cases) {
        ImportSetup setup;
        // A device read without end would fill this volume, not the machine's.
        test::PrivateTmpfs volume(setup.dir / "korv", "600m");  // the free-space margin and a little
        test::makeCollection(setup.copy, {.titles = {"EM"}});
        sizeFiles(setup.copy, {{"CONFIG.MEG", 30}});
        fs::remove(setup.copy / "Data" / c.file);
        c.make(setup.copy / "Data" / c.file);
        auto result = test::runProgram(KORV_APP_PATH, {"--import", setup.copy.string()},
                                       {.environment = setup.environment, .alarmAfterSeconds = 60});
        EXPECT_EQ(result.exitCode, 0) << c.what;
        EXPECT_EQ(result.out, "progress\t1.000 CONFIG.MEG\nerror\t" + std::string(c.file) +
                                  " could not be copied.\nready\t\nmissing\t" + c.missing + "\n")
            << c.what;
    }
}

TEST(ImportGuard, NamesAreEscapedInTheLinesAndKeptOnDisk)
{
    struct Case {
        std::string name;
        std::string printed;
    } cases[] = {
        {"evil\nerror\tinjected.mix", "evil\\nerror\\tinjected.mix"},
        {"back\\slash.mix", "back\\\\slash.mix"},
        {"tab\t.mix", "tab\\t.mix"},
        {"caf\xe9 \xff\xfe.mix", "caf\xe9 \xff\xfe.mix"},
    };
    for (const Case& c : cases) {
        ImportSetup setup;
        test::makeCollection(setup.copy, {.titles = {"EM"}});
        const std::string file = "KORRATHDATA/EMBERIS/CD1/" + c.name;
        sizeFiles(setup.copy, {{file, 10}});
        auto result = runImport(setup);
        EXPECT_EQ(result.out, "progress\t1.000 " + c.printed + "\ndone\tEmberis\nready\tEM\nmissing\t\n");
        EXPECT_EQ(test::readFile(setup.data / file), test::readFile(setup.copy / "Data" / file)) << c.printed;
    }
}

// The lock belongs to the game-files folder, not to the support folder: a
// run that reaches the same game files through another support folder (the
// stored setting there, KORV_HOME in the first run) is refused too.
TEST(ImportGuard, ASecondRunChangesNothingWhileTheFirstCopies)
{
    for (const bool throughSetting : {false, true}) {
        ImportSetup setup;
        test::makeCollection(setup.copy);
        sizeFiles(setup.copy, {{"MEGAFILES.XML", 2 * chunk}});
        RunningImport first(setup, RunningImport::Output::full);
        test::waitForCopying(setup.data, chunk);
        const auto before = test::snapshot(setup.dir / "korv");

        auto other = test::isolatedEnvironment(setup.dir / "other");
        test::writeFile(setup.dir / "other/home/.config/Korrath Lumivar/Korrath Lumivar for Mac.conf",
                        "[General]\nGameFilesFolder=" + (setup.dir / "korv").string() + "\n");
        auto second = test::runProgram(KORV_APP_PATH, {"--import", setup.copy.string()},
                                       {.environment = throughSetting ? other : setup.environment});
        EXPECT_EQ(second.exitCode, 0) << throughSetting;
        EXPECT_EQ(runLines(second.out), "error\t" + busy + "\n") << throughSetting;
        EXPECT_EQ(test::snapshot(setup.dir / "korv"), before) << throughSetting;

        auto result = first.finish();
        EXPECT_EQ(result.out.substr(result.out.find("done")),
                  "done\tEmberis\ndone\tSylvane\nready\tEM,SY\nmissing\t\n");
        EXPECT_EQ(runLines(runImport(setup).out),
                  "done\tEmberis\ndone\tSylvane\nnote\tEverything was already in place.\n");
    }
}

TEST(ImportGuard, AReaderThatHasGoneDoesNotStopTheImport)
{
    ImportSetup setup;
    test::makeCollection(setup.copy);
    sizeFiles(setup.copy, {{"MEGAFILES.XML", 2 * chunk + 1}});
    RunningImport import(setup, RunningImport::Output::closed);
    auto result = import.finish();
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(runLines(runImport(setup).out), "done\tEmberis\ndone\tSylvane\nnote\tEverything was already in place.\n");
}

TEST(ImportGuard, ASourceThatChangesWhileCopiedFails)
{
    const std::string changed = "error\tMEGAFILES.XML changed while it was being copied.\n";
    const std::string third = "progress\t0.333 MEGAFILES.XML\n";
    const std::string allThree = third + "progress\t0.667 MEGAFILES.XML\nprogress\t1.000 MEGAFILES.XML\n";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
        std::string lines;
    } cases[] = {
        {"shrinks", [](const fs::path& file) { fs::resize_file(file, 100); }, third + changed},
        // By a whole chunk, which a copy past its planned size would report beyond 1.
        {"grows", [](const fs::path& file) { std::ofstream(file, std::ios::app) << std::string(chunk, 'x'); },
         allThree + changed},
        {"is rewritten", [](const fs::path& file) { test::writeSizedFile(file, 3 * chunk, 'z'); }, allThree + changed},
    };
    for (const Case& c : cases) {
        ImportSetup setup;
        test::makeCollection(setup.copy);
        sizeFiles(setup.copy, {{"MEGAFILES.XML", 3 * chunk}});
        RunningImport import(setup, RunningImport::Output::full);
        test::waitForCopying(setup.data, chunk);
        c.change(setup.copy / "Data/MEGAFILES.XML");
        auto result = import.finish();
        EXPECT_EQ(runLines(result.out), c.lines) << c.what;
        EXPECT_FALSE(fs::exists(setup.data / "MEGAFILES.XML")) << c.what;
        EXPECT_EQ(test::sideFilesBelow(setup.data), std::vector<std::string>{}) << c.what;
    }
}

TEST(ImportGuard, TheWalkNeverEntersTheProgramsOwnFolders)
{
    struct Case {
        const char* what;
        const char* home;        // KORV_HOME below the test's folder, or none
        const char* gameParent;  // the stored game-files folder, or none
    } cases[] = {
        {"the home folder inside the copy", "copy/Data/KORRATHDATA/EMBERIS/korv", nullptr},
        {"the same, reached through a link", "link/Data/KORRATHDATA/EMBERIS/korv", nullptr},
        {"the game files inside the copy", nullptr, "copy/Data/KORRATHDATA/EMBERIS/games"},
    };
    for (const Case& c : cases) {
        ImportSetup setup;
        test::makeCollection(setup.copy, {.titles = {"EM"}});
        fs::create_directory_symlink(setup.copy, setup.dir / "link");
        setup.environment["KORV_HOME"] = c.home ? std::optional((setup.dir / c.home).string()) : std::nullopt;
        if (c.gameParent)
            test::writeFile(setup.dir / "home/.config/Korrath Lumivar/Korrath Lumivar for Mac.conf",
                            "[General]\nGameFilesFolder=" + (setup.dir / c.gameParent).string() + "\n");
        EXPECT_EQ(runLines(runImport(setup).out).find("error"), std::string::npos) << c.what;
        EXPECT_EQ(runLines(runImport(setup).out), "done\tEmberis\nnote\tEverything was already in place.\n") << c.what;
    }
}

TEST(ImportGuard, NoSideFileTakesTheNameOfADeliveredFile)
{
    ImportSetup setup;
    test::makeCollection(setup.copy, {.titles = {"EM"}});
    const fs::path classic = "KORRATHDATA/EMBERIS/CD1";
    test::writeFile(setup.copy / "Data" / classic / "MAP.MIX", "first map");
    test::writeFile(setup.copy / "Data" / classic / "MAP.MIX.partial", "a file of the game");
    runImport(setup);
    test::writeFile(setup.copy / "Data" / classic / "MAP.MIX", "the map, changed");

    auto result = runImport(setup);
    EXPECT_EQ(runLines(result.out), "progress\t1.000 MAP.MIX\ndone\tEmberis\n");
    EXPECT_EQ(test::readFile(setup.data / classic / "MAP.MIX"), "the map, changed");
    EXPECT_EQ(test::readFile(setup.data / classic / "MAP.MIX.partial"), "a file of the game");
}

TEST(ImportGuard, FreeSpaceIsMeasuredWhereTheGameFilesGo)
{
    ImportSetup setup;
    test::PrivateTmpfs volume(setup.dir / "korv/Game", "16m");
    test::makeCollection(setup.copy, {.titles = {"EM"}});
    sizeFiles(setup.copy, {});
    fs::resize_file(setup.copy / "Data/TEXTURES_EM_SRGB.MEG", 3'000'000'000);
    auto result = runImport(setup);
    EXPECT_EQ(
        runLines(result.out),
        "error\tThere is not enough room: 3.0 GB is needed and 0.0 GB is free. Free some space, or choose another "
        "drive (Maintenance, Keep Game Files On\u2026).\n");
}

// Writes to the file until its volume is full.
void fillVolume(const fs::path& file)
{
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(65'536, 'f');
    while (write(fd, block.data(), block.size()) > 0) {}
    close(fd);
}

TEST(ImportGuard, ASystemErrorDuringACopyNamesTheFile)
{
    const std::string third = "progress\t0.333 MEGAFILES.XML\n";
    const std::string allThree = third + "progress\t0.667 MEGAFILES.XML\nprogress\t1.000 MEGAFILES.XML\n";
    struct Case {
        const char* what;
        std::function<void(const ImportSetup&)> happen;
        std::string lines;
        bool restCopied;  // the files after the first were copied before the failure, and are kept
    } cases[] = {
        {"a folder where the file goes",
         [](const ImportSetup& setup) { test::writeFile(setup.data / "MEGAFILES.XML/INSIDE.TXT", "in the way"); },
         allThree + "error\tMEGAFILES.XML could not be copied: Is a directory\n", true},
        {"the disk full", [](const ImportSetup& setup) { fillVolume(setup.dir / "korv/filler"); },
         third + "error\tMEGAFILES.XML could not be copied: No space left on device\n", false},
    };
    for (const Case& c : cases) {
        ImportSetup setup;
        test::PrivateTmpfs volume(setup.dir / "korv", "540m");  // the free-space margin and the copy
        test::makeCollection(setup.copy, {.titles = {"EM"}});
        sizeFiles(setup.copy, {{"MEGAFILES.XML", 3 * chunk}});
        RunningImport import(setup, RunningImport::Output::full);
        test::waitForCopying(setup.data, chunk);
        c.happen(setup);
        EXPECT_EQ(runLines(import.finish().out), c.lines) << c.what;
        EXPECT_EQ(fs::exists(setup.data / "CONFIG.MEG"), c.restCopied) << c.what;
    }
}

// What the traced program did to its files, in order.
struct Trace {
    std::vector<std::string> renamedTooEarly;  // files renamed before their data was on the disk
    long long renames = 0;
    long long lastChange = -1;  // line of the last rename or folder made
    long long lastSync = -1;    // line of the last sync of the file system
    long long done = -1;        // line of the first "done" line written
};

// One system call of the trace: its text whole, and the lines where it
// started and where it returned. Calls of several threads interleave: strace
// splits one into its start ("<unfinished ...>") and its end ("<... resumed>").
struct TracedCall {
    std::string text;
    long long start;
    long long end;
};

std::vector<TracedCall> readCalls(const fs::path& file)
{
    static const std::regex unfinished(R"(^(\d+)\s+(.*) <unfinished \.\.\.>$)");
    static const std::regex resumed(R"(^(\d+)\s+<\.\.\. \w+ resumed>(.*)$)");
    std::map<std::string, TracedCall> started;  // by thread
    std::vector<TracedCall> calls;
    std::ifstream in(file);
    std::string line;
    for (long long number = 0; std::getline(in, line); ++number) {
        std::smatch match;
        if (std::regex_match(line, match, unfinished)) {
            started[match[1]] = {match[1].str() + " " + match[2].str(), number, number};
        } else if (std::regex_match(line, match, resumed) && started.contains(match[1])) {
            TracedCall call = started[match[1]];
            started.erase(match[1]);
            calls.push_back({call.text + match[2].str(), call.start, number});
        } else {
            calls.push_back({line, number, number});
        }
    }
    return calls;
}

// Calls in the order their effect is seen by the other threads: a close
// gives up its descriptor as it starts (another thread's open may return the
// same number before the close returns), and a sync covers what was written
// before it started. Every other call counts once it has returned.
std::vector<TracedCall> inEffectOrder(std::vector<TracedCall> calls)
{
    const auto effect = [](const TracedCall& call) {
        const bool atStart =
            call.text.find(" close(") != std::string::npos || call.text.find(" syncfs(") != std::string::npos;
        return atStart ? call.start : call.end;
    };
    std::stable_sort(calls.begin(), calls.end(),
                     [&](const TracedCall& a, const TracedCall& b) { return effect(a) < effect(b); });
    return calls;
}

// A side file's data is on the disk once a sync of its file system has
// started after its last write, which comes before its close: the close of
// the descriptor it was written through, on whichever thread.
Trace readTrace(const fs::path& file)
{
    static const std::regex call(R"(^\d+\s+(\w+)\((.*)\)\s+= (-?\d+))");
    static const std::regex quoted(R"re("((?:[^"\\]|\\.)*)")re");
    Trace trace;
    std::map<long long, std::string> open;    // descriptor open for writing: path
    std::map<std::string, long long> closed;  // path: line where it was last closed after writing
    for (const TracedCall& traced : inEffectOrder(readCalls(file))) {
        std::smatch match;
        if (!std::regex_search(traced.text, match, call) || std::stoll(match[3]) < 0)
            continue;
        const std::string name = match[1], arguments = match[2];
        std::vector<std::string> paths;
        for (std::sregex_iterator at(arguments.begin(), arguments.end(), quoted), end; at != end; ++at)
            paths.push_back((*at)[1]);
        const bool writing =
            arguments.find("O_WRONLY") != std::string::npos || arguments.find("O_RDWR") != std::string::npos;
        if (name == "openat" && !paths.empty() && writing) {
            open[std::stoll(match[3])] = paths[0];
            closed.erase(paths[0]);
        } else if (name == "close" && open.contains(std::stoll(arguments))) {
            closed[open[std::stoll(arguments)]] = traced.end;
            open.erase(std::stoll(arguments));
        } else if (name == "syncfs") {
            trace.lastSync = traced.start;
        } else if (name.starts_with("mkdir")) {
            trace.lastChange = traced.end;
        } else if (name.starts_with("rename") && paths.size() == 2) {
            ++trace.renames;
            if (!closed.contains(paths[0]) || trace.lastSync < closed[paths[0]])
                trace.renamedTooEarly.push_back(paths[1]);
            trace.lastChange = traced.end;
        } else if (name == "write" && trace.done < 0 && arguments.starts_with("1, \"done\\t")) {
            trace.done = traced.start;
        }
    }
    return trace;
}

TEST(ImportGuard, DataIsOnDiskBeforeItsRenameAndTheFoldersBeforeDone)
{
    ImportSetup setup;
    test::makeCollection(setup.copy);
    sizeFiles(setup.copy, {{"MEGAFILES.XML", chunk + 1}, {"KORRATHDATA/EMBERIS/CD1/DEEP/MAP.MIX", 10}});
    // Enough small files for groups that go in place while the rest are copied.
    for (int i = 0; i < 300; ++i)
        test::writeSizedFile(setup.copy / "Data/KORRATHDATA/EMBERIS/MAPS" / ("MAP" + std::to_string(i) + ".INI"),
                             60'000);
    const fs::path trace = setup.dir / "trace";
    auto result = runImport(setup, {"/usr/bin/strace", "-f", "-qq", "-s", "256", "-o", trace.string(), "-e",
                                    "trace=openat,close,syncfs,mkdir,mkdirat,rename,renameat,renameat2,write"});
    ASSERT_EQ(runLines(result.out).substr(runLines(result.out).find("done")), "done\tEmberis\ndone\tSylvane\n");

    const Trace calls = readTrace(trace);
    EXPECT_EQ(calls.renames, 319) << "one rename per file";
    EXPECT_EQ(calls.renamedTooEarly, std::vector<std::string>{});
    ASSERT_GT(calls.done, 0);
    EXPECT_GT(calls.lastSync, calls.lastChange) << "the new entries are on the disk";
    EXPECT_LT(calls.lastSync, calls.done) << "before the run says it is done";
}

}  // namespace
}  // namespace korv
