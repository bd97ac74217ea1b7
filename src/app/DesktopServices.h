#pragma once

#include <memory>

#include "Background.h"
#include "app/model/AppModel.h"

namespace korv {

// The platform's own services for the model: the running bundle, the folder
// dialog, the file manager and the window's activation, with the owner of
// the model's background work.
AppModel::Services desktopServices(std::shared_ptr<Background> background);

}  // namespace korv
