#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/system/FileDescriptor.h"
#include "core/system/Result.h"

namespace korv {

// One writer of a game-files folder at a time, across processes: the
// import, the move, the removal and the Steam download each take this lock
// themselves and hold it while they change the folder, so that no caller
// can start one without it. It is an exclusive lock on a file beside
// the folder ("Game.lock" in the folder that holds "Game"), on the folder's
// own volume, so every run that writes the folder takes the same lock,
// whatever support folder it runs with and whichever path leads it there;
// the kernel drops it when the holder's process ends, however it ends. The
// holder removes the file as it lets go, so none is left in the user's
// folder; a run that locked a file no longer in place tries again.
class GameFilesLock {
public:
    // The lock of the game-files folder in use now (Places::gameFolder()), or
    // none when another run holds it. Throws std::system_error when the lock
    // file cannot be opened.
    static std::optional<GameFilesLock> take();
    // The same for the game-files folder gameFolder.
    static std::optional<GameFilesLock> take(const std::filesystem::path& gameFolder);
    // The lock of gameFolder, or why it cannot be had in the words the user
    // is shown: busyText() while another run holds it, the platform's error
    // when the lock file cannot be opened.
    static Result<GameFilesLock> claim(const std::filesystem::path& gameFolder);

    // What the user is told when another run holds the lock.
    static std::string busyText();

    ~GameFilesLock();
    GameFilesLock(GameFilesLock&&) noexcept = default;
    GameFilesLock& operator=(GameFilesLock&& other) noexcept;

private:
    GameFilesLock(FileDescriptor file, std::filesystem::path path) : file_(std::move(file)), path_(std::move(path)) {}

    FileDescriptor file_;
    std::filesystem::path path_;
};

}  // namespace korv
