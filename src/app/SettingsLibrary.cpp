/*
 * Makes the QSettings-backed store behind an entry with C linkage.
 */
#include "app/SettingsLibrary.h"

#include "QtSettingsStore.h"

korv::SettingsStore* korvCreateSettingsStore() { return new korv::QtSettingsStore(); }
