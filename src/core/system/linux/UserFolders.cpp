// The per-user folders on Linux, after the XDG base directory rules.
#include <cstdlib>

#include "core/system/UserFolders.h"

namespace korv::UserFolders {

namespace {

// An XDG base variable counts only when it holds an absolute path.
std::filesystem::path xdgOr(const char* variable, const std::filesystem::path& fallback)
{
    const char* value = std::getenv(variable);
    if (value && *value) {
        std::filesystem::path path(value);
        if (path.is_absolute())
            return path;
    }
    return fallback;
}

}  // namespace

std::filesystem::path applicationSupport() { return xdgOr("XDG_DATA_HOME", home() / ".local" / "share"); }

std::filesystem::path library() { return xdgOr("XDG_STATE_HOME", home() / ".local" / "state"); }

}  // namespace korv::UserFolders
