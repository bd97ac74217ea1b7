/*
 * Opens the window by way of a library looked up at run time.
 */
#include "app/WindowModeLoader.h"

#include <cstdio>

#include "app/FrameworkLibrary.h"

namespace korv {

int runWindowMode(int argc, char** argv)
{
    const Result<void*> entry = frameworkEntry(KORV_WINDOW_LIBRARY, "korvRunWindowMode");
    if (!entry.ok()) {
        std::fprintf(stderr, "The window could not be opened: %s\n", entry.reason().c_str());
        return 1;
    }
    // The lookup gives an untyped pointer, so this signature must match korvRunWindowMode's.
    return reinterpret_cast<int (*)(int, char**)>(entry.value())(argc, argv);
}

}  // namespace korv
