#pragma once

#include <memory>

#include "gamedata/SettingsStore.h"
#include "model/AppModel.h"

namespace korv {

// The platform's own services for the model: the running bundle, the folder
// dialog, the file manager and the window's activation.
AppModel::Services desktopServices(std::shared_ptr<SettingsStore> settings);

}  // namespace korv
