#pragma once

#include <memory>

#include "gamedata/SettingsStore.h"

namespace korv {

// Builds the scene and runs the event loop until the user quits. The model
// stores the user's settings in settings.
int runWindowMode(int argc, char** argv, std::shared_ptr<SettingsStore> settings);

}  // namespace korv
