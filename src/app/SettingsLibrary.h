#pragma once

#include "core/gamedata/SettingsStore.h"

// The entry of the settings library: a new store on QSettings, owned by the caller.
extern "C" __attribute__((visibility("default"))) korv::SettingsStore* korvCreateSettingsStore();
