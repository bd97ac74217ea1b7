// Runs the built program's import mode the way a script would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <thread>

#include "ImportRun.h"
#include "ImportSupport.h"
#include "TestSupport.h"
#include "core/importer/FileCopy.h"
#include "core/importer/SideFiles.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using test::ImportSetup;
using test::runImport;
using test::RunningImport;
using test::sizeFiles;
using test::TempDir;

constexpr long long chunk = copyChunkSize;

TEST(ImportRun, PrintsProgressDoneAndNotesBeforeTheSummary)
{
    ASSERT_TRUE(test::germanLocaleLoads());
    ImportSetup setup;
    test::makeCollection(setup.copy, {.titles = {"EM"}, .movies = false});
    sizeFiles(setup.copy, {{"CONFIG.MEG", 30}, {"TEXTURES_EM_SRGB.MEG", 10}});
    auto before = test::snapshot(setup.copy);

    auto first = runImport(setup);
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.out, "progress\t0.750 CONFIG.MEG\n"
                         "progress\t1.000 TEXTURES_EM_SRGB.MEG\n"
                         "done\tEmberis\n"
                         "note\tThe lumivar videos for Emberis (MOVIES_EM.MEG) were not there.\n"
                         "ready\tEM\n"
                         "missing\t\n");
    auto second = runImport(setup);
    EXPECT_EQ(second.out, "done\tEmberis\nnote\tEverything was already in place.\nready\tEM\nmissing\t\n");
    EXPECT_EQ(test::snapshot(setup.copy), before);
}

TEST(ImportRun, FileThatCannotBeReadIsNamed)
{
    ImportSetup setup;
    test::makeCollection(setup.copy, {.titles = {"EM"}});
    sizeFiles(setup.copy, {{"CONFIG.MEG", 30}, {"MUSIC.MEG", 10}});
    std::vector<std::string> asNobody;
    std::string program = KORV_APP_PATH;
    if (geteuid() == 0) {
        // Root reads every file: the program runs as the unprivileged user,
        // from a copy in the test's folder, which that user can reach.
        fs::permissions(setup.dir.path(), fs::perms(0755));
        program = (setup.dir / "program").string();
        fs::copy_file(KORV_APP_PATH, program);
        fs::create_directories(setup.dir / "korv");
        fs::create_directories(setup.dir / "home");
        for (const char* folder : {"korv", "home"})
            ASSERT_EQ(chown((setup.dir / folder).c_str(), 65534, 65534), 0);
        asNobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    fs::permissions(setup.copy / "Data/MUSIC.MEG", fs::perms::owner_write);
    auto before = test::snapshot(setup.copy);

    auto result = runImport(setup, asNobody, program);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "progress\t0.750 CONFIG.MEG\n"
                          "error\tMUSIC.MEG could not be copied.\n"
                          "ready\t\n"
                          "missing\tMUSIC.MEG\n");
    EXPECT_EQ(test::snapshot(setup.copy), before);
}

// The copy: shared files, archives of two and three chunks, many classic files.
std::set<std::string> makeMultiFileCopy(const fs::path& copy)
{
    test::makeCollection(copy);
    test::writeSizedFile(copy / "Data/TEXTURES_EM_SRGB.MEG", chunk + 4096, 'e');
    test::writeSizedFile(copy / "Data/TEXTURES_SY_SRGB.MEG", 2 * chunk + 1, 's');
    for (int i = 0; i < 12; ++i)
        test::writeSizedFile(copy / "Data/KORRATHDATA/EMBERIS/MAPS" / ("MAP" + std::to_string(i) + ".INI"), 70'000 + i,
                             'm');
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(copy / "Data"))
        if (entry.is_regular_file())
            files.insert(entry.path().lexically_relative(copy / "Data").string());
    return files;
}

// The game files of an earlier, older import of the same copy.
void layOldGameFiles(const fs::path& data)
{
    fs::remove_all(data);
    for (const char* name : {"CONFIG.MEG", "TEXTURES_SY_SRGB.MEG", "KORRATHDATA/EMBERIS/MAPS/MAP3.INI"})
        test::writeFile(data / name, std::string("old ") + name);
}

// Starts an import over old game files and kills it after the given count
// of output lines and a little more time, varied with the count.
void killImportAt(const ImportSetup& setup, int moment)
{
    layOldGameFiles(setup.data);
    RunningImport import(setup);
    import.readLines(moment);
    std::this_thread::sleep_for(std::chrono::microseconds(moment % 4 * 700));
}

TEST(ImportRun, KilledAtAnyMomentLeavesNoHalfWrittenFile)
{
    ImportSetup setup;
    const auto files = makeMultiFileCopy(setup.copy);
    const auto before = test::snapshot(setup.copy);
    const int lines = 40;  // a whole copy prints 33 progress lines: the last kills come after its end
    for (int moment = 0; moment <= lines; ++moment) {
        killImportAt(setup, moment);
        for (auto entry = fs::recursive_directory_iterator(setup.data); entry != fs::recursive_directory_iterator();
             ++entry) {
            const std::string name = entry->path().lexically_relative(setup.data).string();
            // A killed run leaves its side files beside their destinations;
            // the next run removes them.
            if (entry->is_directory() || isSideName(entry->path().filename().string()))
                continue;
            ASSERT_TRUE(files.contains(name)) << name;
            const std::string content = test::readFile(entry->path());
            EXPECT_TRUE(content == "old " + name || content == test::readFile(setup.copy / "Data" / name))
                << name << " after a kill at moment " << moment;
        }
    }
    killImportAt(setup, lines / 2);
    auto result = runImport(setup);
    EXPECT_EQ(result.out.substr(result.out.find("done")), "done\tEmberis\ndone\tSylvane\nready\tEM,SY\nmissing\t\n");
    EXPECT_EQ(test::snapshot(setup.copy), before);
    std::map<std::string, std::string> installed, copied;
    for (const std::string& name : files) {
        installed[name] = test::readFile(setup.data / name);
        copied[name] = test::readFile(setup.copy / "Data" / name);
    }
    EXPECT_EQ(installed, copied);
    EXPECT_EQ(test::snapshot(setup.data).size(), test::snapshot(setup.copy / "Data").size()) << "nothing more";
}

}  // namespace
}  // namespace korv
