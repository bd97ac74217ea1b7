/*
 * Takes the folder's lock first and only then hands the folder to the volume-bound removal,
 * passing a refusal on unchanged.
 */
#include "core/gamedata/GameFilesRemoval.h"

#include "core/gamedata/GameFilesLock.h"

namespace korv {

Result<std::optional<Leftover>> removeGameFiles(const std::filesystem::path& gameFolder)
{
    const Result<GameFilesLock> lock = GameFilesLock::claim(gameFolder);
    if (!lock.ok())
        return Result<std::optional<Leftover>>::failure(lock.reason());
    return removeOnItsVolume(gameFolder);
}

}  // namespace korv
