#include "system/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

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

std::filesystem::path home()
{
    if (const char* value = std::getenv("HOME"); value && *value)
        return value;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

#if defined(__APPLE__)
std::filesystem::path applicationSupport() { return home() / "Library" / "Application Support"; }
std::filesystem::path library() { return home() / "Library"; }
#else
std::filesystem::path applicationSupport() { return xdgOr("XDG_DATA_HOME", home() / ".local" / "share"); }
std::filesystem::path library() { return xdgOr("XDG_STATE_HOME", home() / ".local" / "state"); }
#endif

}  // namespace korv::UserFolders
