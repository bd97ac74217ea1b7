#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/gamedata/GameFiles.h"

namespace korv {

// A copy of the collection found on this computer.
struct FoundCopy {
    std::filesystem::path root;             // the folder with Data/CONFIG.MEG inside, its real path
    std::vector<const Title*> titles;       // the titles it holds, in catalogue order
    std::vector<std::string> missingFiles;  // required shared files it lacks, in catalogue order

    bool operator==(const FoundCopy&) const = default;
};

// Looks for copies of the collection where they usually are: Steam's
// libraries, the Program Files folders of Windows compatibility prefixes and
// the mounted drives. Each such folder is searched the way the importer
// searches a folder the user chose, within bounds: at most folderLimit
// folders tested in each, at most fileLimit bytes read of any file, and the
// whole search, the listing of those folders included, ends after budget,
// returning what it found by then.
class CopyFinder {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Where to look, and what not to offer.
    struct Setting {
        std::filesystem::path home;
        // Folders whose every subfolder is a mounted drive.
        std::vector<std::filesystem::path> driveFolders;
        // The application's own game-files folder.
        std::filesystem::path ownGameFolder;
    };

    static constexpr std::size_t folderLimit = 20'000;
    // A real list of Steam's libraries is a few KiB.
    static constexpr std::size_t fileLimit = 1024 * 1024;
    static constexpr std::chrono::milliseconds budget{2000};

    // This user's home and drives.
    static Setting settingForThisUser(const std::filesystem::path& ownGameFolder);

    explicit CopyFinder(Setting setting, Clock clock = std::chrono::steady_clock::now);

    // The copies found, each once, in the order the places are searched.
    std::vector<FoundCopy> find() const;

private:
    Setting setting_;
    Clock clock_;
};

}  // namespace korv
