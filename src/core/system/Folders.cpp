/*
 * Turns the filesystem library's error code into a Result that carries the system's message text.
 */
#include "core/system/Folders.h"

#include <system_error>

namespace korv {

Result<> createFolders(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return Result<>::failure(error.message());
    return {};
}

}  // namespace korv
