#include "WindowModeLoader.h"

#include <dlfcn.h>

#include <cstdio>

#include "system/Bundle.h"

namespace korv {

int runWindowMode(int argc, char** argv)
{
    const auto library = Bundle::root() / "Contents" / "Frameworks" / KORV_WINDOW_LIBRARY;
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "The window could not be opened: %s\n", dlerror());
        return 1;
    }
    using Entry = int (*)(int, char**);
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "korvRunWindowMode"));
    if (!entry) {
        std::fprintf(stderr, "The window could not be opened: %s\n", dlerror());
        return 1;
    }
    // The library stays loaded to the end of the process: Qt's exit
    // handlers still run code from it.
    return entry(argc, argv);
}

}  // namespace korv
