#include "gamedata/GameFilesLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <cerrno>
#include <system_error>

#include "gamedata/Places.h"

namespace korv {

std::optional<GameFilesLock> GameFilesLock::take()
{
    std::error_code ignored;
    std::filesystem::create_directories(Places::support(), ignored);
    const std::filesystem::path path = Places::support() / "Game.lock";
    FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!file.valid())
        throw std::system_error(errno, std::generic_category(), path.string());
    while (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return std::nullopt;
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), path.string());
    }
    return GameFilesLock(std::move(file));
}

std::string GameFilesLock::busyText()
{
    return "The game files are being changed by another run of Korrath Lumivar for Mac. Try again when it has "
           "finished.";
}

}  // namespace korv
