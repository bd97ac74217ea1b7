#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korv {

// What stayed when a folder could not be removed completely: the first
// entry that stayed and why, in the system's words or in the program's.
struct Leftover {
    std::filesystem::path path;
    std::string reason;
    bool operator==(const Leftover&) const = default;
};

// Whether the folder entry name of the folder open as parent is the root
// of another mount than the one below: a volume, or a folder of the same
// volume bound there. device is the volume the walk is on.
bool mountedThere(int parent, const char* name, unsigned long long device);

// Removes folder with everything in it that lies on the folder's own
// volume. It never follows a link and never enters another volume mounted
// below the folder (a drive, a bind mount of the user's): such a mount
// point stays, with what is on it. It removes what it can and tells the
// first entry that stayed; none when nothing is left (a folder that is not
// there is removed already).
std::optional<Leftover> removeOnItsVolume(const std::filesystem::path& folder);

}  // namespace korv
