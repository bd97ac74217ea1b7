#pragma once

#include <string>

namespace korv {

// Loads a library from the bundle's Frameworks folder and looks up one of
// its entry points. The library stays loaded to the end of the process, since
// code from it keeps running. Null, with the loader's reason in error, when
// either step fails.
void* frameworkEntry(const char* library, const char* symbol, std::string& error);

}  // namespace korv
