#include "WindowModeLoader.h"

#include <cstdio>
#include <string>

#include "FrameworkLibrary.h"

namespace korv {

int runWindowMode(int argc, char** argv)
{
    std::string error;
    auto entry = reinterpret_cast<int (*)(int, char**)>(frameworkEntry(KORV_WINDOW_LIBRARY, "korvRunWindowMode", error));
    if (!entry) {
        std::fprintf(stderr, "The window could not be opened: %s\n", error.c_str());
        return 1;
    }
    return entry(argc, argv);
}

}  // namespace korv
