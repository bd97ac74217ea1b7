// Start-up: import mode runs with the core and the settings store alone,
// before any Qt object exists and without a display (QtCore is loaded only
// if a setting is read), and so do the other options; window mode loads the
// window library and builds the Qt Quick scene.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DeferredSettingsStore.h"
#include "app/WindowModeLoader.h"
#include "core/cli/ImportCommand.h"
#include "core/gamedata/GameFolderMove.h"
#include "core/gamedata/Places.h"

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv, argv + argc);
    if (auto folders = korv::ImportCommand::folders(arguments)) {
        korv::Places::useSettings(std::make_shared<korv::DeferredSettingsStore>());
        korv::finishInterruptedMove();
        korv::ImportCommand::run(*folders, std::cout);
        return 0;
    }
    if (auto status = korv::CommandLine::answer(arguments, std::cout, std::cerr))
        return *status;
    return korv::runWindowMode(argc, argv);
}
