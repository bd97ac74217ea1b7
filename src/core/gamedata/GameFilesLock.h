#pragma once

#include <optional>
#include <string>

#include "system/FileDescriptor.h"

namespace korv {

// One writer of the game files at a time, across processes: the import, the
// move, the removal and the Steam download each hold this lock while they
// change the game-files folder. It is an exclusive lock on a file in the
// support folder, which the kernel drops when the holder's process ends,
// however it ends.
class GameFilesLock {
public:
    // The lock, or none when another run holds it. Throws std::system_error
    // when the lock file cannot be opened.
    static std::optional<GameFilesLock> take();

    // What the user is told when another run holds the lock.
    static std::string busyText();

private:
    explicit GameFilesLock(FileDescriptor file) : file_(std::move(file)) {}

    FileDescriptor file_;
};

}  // namespace korv
