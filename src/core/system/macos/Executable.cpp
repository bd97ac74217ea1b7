/*
 * Asks dyld twice, first for the buffer size, then for the path, and resolves its links.
 */
#include "core/system/Executable.h"

#include <mach-o/dyld.h>

#include <cstdint>
#include <string>
#include <system_error>

namespace korv {

std::filesystem::path runningExecutable()
{
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::string path(size, '\0');
    if (_NSGetExecutablePath(path.data(), &size) != 0)
        return {};
    // The buffer includes the terminating null, which must not stay in the path.
    path.resize(path.find('\0'));
    std::error_code error;
    auto resolved = std::filesystem::canonical(path, error);
    return error ? std::filesystem::path() : resolved;
}

}  // namespace korv
