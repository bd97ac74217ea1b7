// Start-up: import mode runs before any Qt object exists and needs no
// display; window mode builds the Qt Quick scene.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/ImportCommand.h"
#include "gamedata/Places.h"
#include "QtSettingsStore.h"
#include "WindowMode.h"

int main(int argc, char** argv)
{
    auto settings = std::make_shared<korv::QtSettingsStore>();
    korv::Places::useSettings(settings);
    std::vector<std::string> arguments(argv, argv + argc);
    if (auto folders = korv::ImportCommand::folders(arguments)) {
        korv::ImportCommand::run(*folders, std::cout);
        return 0;
    }
    return korv::runWindowMode(argc, argv, settings);
}
