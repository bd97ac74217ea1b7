/*
 * Reads the link at /proc/self/exe; a failed read gives an empty path.
 */
#include "core/system/Executable.h"

#include <system_error>

namespace korv {

std::filesystem::path runningExecutable()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

}  // namespace korv
