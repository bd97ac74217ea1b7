#include "model/GameFolderMove.h"

#include <system_error>

namespace korv {

namespace {

namespace fs = std::filesystem;

Result<> copyAcrossVolumes(const fs::path& from, const fs::path& to)
{
    const fs::path partial = to.parent_path() / ".Game.moving";
    std::error_code error;
    fs::remove_all(partial, error);
    fs::copy(from, partial, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (!error)
        fs::rename(partial, to, error);
    if (error) {
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        return Result<>::failure(error.message());
    }
    // The copy is complete and in use from now on; what is left of the old
    // folder is a leftover, not a reason to undo the move.
    std::error_code ignored;
    fs::remove_all(from, ignored);
    return {};
}

}  // namespace

Result<> moveGameFolder(const fs::path& from, const fs::path& parent)
{
    const fs::path to = parent / "Game";
    std::error_code error;
    if (fs::exists(fs::symlink_status(to, error)))
        return Result<>::failure("There is already a folder called Game in " + parent.string() + ".");
    fs::rename(from, to, error);
    if (!error)
        return {};
    if (error == std::errc::cross_device_link)
        return copyAcrossVolumes(from, to);
    return Result<>::failure(error.message());
}

}  // namespace korv
