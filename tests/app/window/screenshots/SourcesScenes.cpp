// The sources section's states, for the screenshot rig.
#include <QMimeData>

#include "Scenes.h"

using namespace korv::test;

KORV_SCENE("sources-idle", [](WindowRig& rig) { return rig.refreshed(); });
