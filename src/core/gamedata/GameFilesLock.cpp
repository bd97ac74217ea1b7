/*
 * Lets one run at a time change a game folder, through an exclusive flock on a file beside it.
 * take() locks the file and then checks that the path still names it, because a holder removes the
 * file when it lets go. The lock lasts as long as the object, which keeps the open descriptor and
 * the path to remove. claim() wraps take() for callers that want a text instead of an exception or
 * an empty result.
 */
#include "core/gamedata/GameFilesLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

#include "core/gamedata/Places.h"

namespace korv {

std::optional<GameFilesLock> GameFilesLock::take() { return take(Places::gameFolder()); }

namespace {

// Device and inode together identify a file; the answer is also false when the path names nothing
// any more.
bool sameFile(int descriptor, const std::filesystem::path& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

}  // namespace

std::optional<GameFilesLock> GameFilesLock::take(const std::filesystem::path& gameFolder)
{
    const std::filesystem::path parent = gameFolder.parent_path();
    // A failure here need not be handled: without the parent folder the open below fails and
    // throws.
    std::error_code ignored;
    std::filesystem::create_directories(parent, ignored);
    // For /a/Game this is /a/Game.lock, outside the game folder, so replacing that folder leaves
    // the lock alone.
    const std::filesystem::path path = parent / (gameFolder.filename().string() + ".lock");
    // Each round opens the path anew. If run A removes the file between B's open and B's flock, B
    // has locked a file without a name, and a third run could lock a new one beside it; B
    // therefore drops it and starts again.
    for (;;) {
        FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        if (!file.valid())
            throw std::system_error(errno, std::generic_category(), path.string());
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                return std::nullopt;
            if (errno != EINTR)
                throw std::system_error(errno, std::generic_category(), path.string());
            continue;
        }
        // The holder before removed the file after this run opened it.
        if (sameFile(file.get(), path))
            return GameFilesLock(std::move(file), path);
    }
}

Result<GameFilesLock> GameFilesLock::claim(const std::filesystem::path& gameFolder)
{
    try {
        if (auto lock = take(gameFolder))
            return std::move(*lock);
        return Result<GameFilesLock>::failure(busyText());
    } catch (const std::system_error& error) {
        return Result<GameFilesLock>::failure(error.what());
    }
}

// Removed while still locked: a run that opened it meanwhile finds it gone.
GameFilesLock::~GameFilesLock()
{
    if (file_.valid())
        ::unlink(path_.c_str());
}

GameFilesLock& GameFilesLock::operator=(GameFilesLock&& other) noexcept
{
    // Without this test, assigning a lock to itself would remove the file of a lock still held.
    if (this != &other) {
        // The old lock's file goes while its descriptor is still open, the same order as in the
        // destructor.
        if (file_.valid())
            ::unlink(path_.c_str());
        file_ = std::move(other.file_);
        path_ = std::move(other.path_);
    }
    return *this;
}

std::string GameFilesLock::busyText()
{
    return "The game files are being changed by another run of Korrath Lumivar for Mac. Try again when it has "
           "finished.";
}

}  // namespace korv
