// The move of a game-files folder as the window makes it, with the core
// alone: moves FROM (a "Game" folder) into PARENT and says why not when it
// fails. Nothing is stored (no settings store here); the move's journal
// goes in the support folder that HOME and XDG_DATA_HOME give.
#include <cstdio>

#include "core/gamedata/GameFolderMove.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: korv_move_core FROM PARENT\n");
        return 2;
    }
    const std::filesystem::path from = argv[1];
    const std::filesystem::path parent = argv[2];
    const korv::Result<> moved = korv::moveGameFolder(from, parent, [](double) {});
    if (!moved.ok()) {
        std::fprintf(stderr, "%s\n", moved.reason().c_str());
        return 1;
    }
    return 0;
}
