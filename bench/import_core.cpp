// The command-line import with nothing but the core: the same lines as the
// application's import mode, without the Qt libraries the application loads
// at start-up, so the benchmark can tell the import's own cost from theirs.
// The game files must be placed with KORV_HOME (no settings store here).
#include <iostream>
#include <string>
#include <vector>

#include "core/cli/ImportCommand.h"

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv, argv + argc);
    auto folders = korv::ImportCommand::folders(arguments);
    if (!folders) {
        std::cerr << "usage: korv_import_core --import FOLDER...\n";
        return 2;
    }
    korv::ImportCommand::run(*folders, std::cout);
    return 0;
}
