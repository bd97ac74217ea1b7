/*
 * Asks statvfs about the path, then about one parent after another until a call succeeds.
 */
#include "core/system/FreeSpace.h"

#include <sys/statvfs.h>

namespace korv {

std::optional<long long> freeSpace(const std::filesystem::path& path)
{
    // Made absolute so that the climb ends at the root.
    std::filesystem::path probe = std::filesystem::absolute(path);
    for (;;) {
        struct statvfs volume {};
        if (statvfs(probe.c_str(), &volume) == 0)
            return static_cast<long long>(volume.f_bavail) * static_cast<long long>(volume.f_frsize);
        if (!probe.has_relative_path())
            return std::nullopt;
        probe = probe.parent_path();
    }
}

}  // namespace korv
