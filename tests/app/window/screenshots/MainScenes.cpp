// The main window's states, for the screenshot rig.
#include "Scenes.h"

using namespace korv::test;

KORV_SCENE("nothing-set-up", [](WindowRig& rig) { return rig.refreshed(); });
