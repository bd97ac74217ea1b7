// A run that moves the game files as the window's move does, for tests
// that kill it part-way: moves FROM (a game-files folder) into PARENT with
// the user's settings store, printing each fraction it reports. With a
// count, it stops itself (SIGSTOP) after that many reports, where a test
// can kill it at a known step.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "QtSettingsStore.h"
#include "core/gamedata/GameFolderMove.h"
#include "core/gamedata/Places.h"

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::filesystem::path from = argv[1];
    const std::filesystem::path parent = argv[2];
    const long stopAfter = argc > 3 ? std::atol(argv[3]) : 0;
    korv::Places::useSettings(std::make_shared<korv::QtSettingsStore>());
    long reports = 0;
    const korv::Result<> moved = korv::moveGameFolder(from, parent, [&](double fraction) {
        std::printf("progress\t%.3f\n", fraction);
        std::fflush(stdout);
        if (++reports == stopAfter)
            std::raise(SIGSTOP);
    });
    std::printf(moved.ok() ? "moved\n" : "error\t%s\n", moved.ok() ? "" : moved.reason().c_str());
    return 0;
}
