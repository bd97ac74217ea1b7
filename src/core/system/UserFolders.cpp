/*
 * Takes HOME when set and not empty, then the real user id's password entry, then "/".
 */
#include "core/system/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace korv::UserFolders {

std::filesystem::path home()
{
    if (const char* value = std::getenv("HOME"); value && *value)
        return value;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

}  // namespace korv::UserFolders
