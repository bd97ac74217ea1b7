#pragma once

#include "core/system/Result.h"

namespace korv {

// Loads a library from the bundle's Frameworks folder and looks up one of
// its entry points. The library stays loaded to the end of the process, since
// code from it keeps running. Fails with the loader's reason when either
// step does.
Result<void*> frameworkEntry(const char* library, const char* symbol);

}  // namespace korv
