#include "core/gamedata/GameFolderMove.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <set>
#include <system_error>
#include <vector>

#include "core/gamedata/DurableFiles.h"
#include "core/gamedata/FolderRemoval.h"
#include "core/gamedata/GameFiles.h"
#include "core/gamedata/GameFilesLock.h"
#include "core/gamedata/MoveJournal.h"
#include "core/gamedata/Places.h"
#include "core/importer/FileCopy.h"
#include "core/importer/FileDelivery.h"
#include "core/importer/ImportPlan.h"
#include "core/importer/ImportTexts.h"
#include "core/importer/Importer.h"
#include "core/importer/SideFiles.h"
#include "core/importer/WriteBehind.h"
#include "core/text/Format.h"

namespace korv {

namespace {

namespace fs = std::filesystem;

// Kept free beyond what the copy needs, as an import keeps.
constexpr long long freeSpaceMargin = 536'870'912;
// Beside the destination while a copy across volumes is made; its side
// files lie beside their destinations inside it.
constexpr const char* partialName = ".Game.moving";
// Where older versions kept the side files of a copy across volumes.
constexpr const char* olderSideName = ".Game.delivering";

using Failure = Importer::Failure;

bool present(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The absolute path with "." and ".." resolved and no trailing separator.
fs::path plain(const fs::path& path)
{
    std::error_code error;
    fs::path result = fs::absolute(path, error).lexically_normal();
    return result.has_filename() ? result : result.parent_path();
}

// Whether inner is outer or lies below it.
bool within(const fs::path& inner, const fs::path& outer)
{
    const auto [end, _] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return end == outer.end();
}

// Where a path really leads, links resolved; as spelled when it cannot be known.
fs::path real(const fs::path& path)
{
    std::error_code error;
    fs::path result = fs::weakly_canonical(path, error);
    return error ? plain(path) : plain(result);
}

// Moving into the folder that moves, however the destination is reached:
// through its own path, a link inside it or a volume mounted inside it.
bool insideItself(const fs::path& from, const fs::path& parent)
{
    for (const fs::path& folder : {plain(from), real(from)})
        for (const fs::path& destination : {plain(parent), real(parent)})
            if (within(destination, folder))
                return true;
    return false;
}

dev_t deviceOf(const fs::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        throw std::system_error(errno, std::generic_category(), path.string());
    return status.st_dev;
}

bool mountedAt(const fs::path& folder, dev_t volume) { return mountedThere(AT_FDCWD, folder.c_str(), volume); }

// What a copy of the folder from into the folder to makes, in walk order.
struct CopyList {
    std::vector<fs::path> folders;                     // below to
    std::vector<std::pair<fs::path, fs::path>> links;  // from, to
    std::vector<CopyItem> files;
    long long bytes = 0;
};

// The walk stays on from's volume: a drive mounted inside it is not the
// game files', and is neither copied nor removed. The side files an
// interrupted import left are not copied either: the copy's own side files
// have such names.
CopyList listCopy(const fs::path& from, const fs::path& to)
{
    CopyList list;
    const dev_t volume = deviceOf(from);
    for (auto walk = fs::recursive_directory_iterator(from); walk != fs::recursive_directory_iterator(); ++walk) {
        const fs::path destination = to / walk->path().lexically_relative(from);
        const fs::file_status status = walk->symlink_status();
        if (isSideName(walk->path().filename().native())) {
            walk.disable_recursion_pending();
        } else if (fs::is_directory(status)) {
            if (mountedAt(walk->path(), volume))
                walk.disable_recursion_pending();
            else
                list.folders.push_back(destination);
        } else if (fs::is_symlink(status)) {
            list.links.emplace_back(walk->path(), destination);
        } else if (fs::is_regular_file(status)) {
            const auto size = static_cast<long long>(walk->file_size());
            list.files.push_back({walk->path().string(), destination.string(), size});
            list.bytes += size;
        } else {
            throw Failure(ImportTexts::couldNotCopy(walk->path().filename().string()));
        }
    }
    return list;
}

std::string notEnoughRoom(long long needed, long long free)
{
    return "There is not enough room: " + gigabytes(needed) + " GB is needed and " + gigabytes(free) +
           " GB is free. Free some space, or choose another drive.";
}

// The files go in place through the importer's own delivery: each one's
// data is on the disk before it is in place, and the page cache stays small.
void copyFiles(const CopyList& list, const fs::path& parent, const std::function<void(double)>& progress)
{
    long long copied = 0;
    WriteBehind writeBehind;
    FileDelivery delivery(parent);
    for (std::size_t index = 0; index < list.files.size(); ++index) {
        const CopyItem& item = list.files[index];
        auto chunk = [&](long long bytes) {
            copied += bytes;
            progress(static_cast<double>(copied) / static_cast<double>(std::max(list.bytes, 1LL)));
        };
        delivery.add(copyFile(
                         item, sideFileOf(item.destination, index), chunk, [] { return false; }, writeBehind),
                     item.size);
    }
    delivery.finish();
}

// Makes the complete copy of from at partial, all of it on the disk.
void copyAcross(const fs::path& from, const fs::path& parent, const fs::path& partial,
                const std::function<void(double)>& progress, const FreeSpaceProbe& freeSpace)
{
    // A copy a killed run left there is no part of this one.
    removeOnItsVolume(partial);
    const CopyList list = listCopy(from, partial);
    auto free = freeSpace(parent);
    if (free && *free < list.bytes + freeSpaceMargin)
        throw Failure(notEnoughRoom(list.bytes, *free));
    fs::create_directory(partial);
    for (const fs::path& folder : list.folders)
        fs::create_directory(folder);
    for (const auto& [link, destination] : list.links)
        fs::copy_symlink(link, destination);
    copyFiles(list, parent, progress);
    syncVolume(partial);
}

std::string reasonOf(const std::exception& error)
{
    if (auto* failure = dynamic_cast<const Failure*>(&error))
        return failure->text;
    if (auto* fileError = dynamic_cast<const fs::filesystem_error*>(&error))
        return fileError->path1().string() + ": " + fileError->code().message();
    return error.what();
}

// Housekeeping whose failure the next start settles.
template <typename Step>
void leftToNextStart(Step step) noexcept
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Within one volume the folder is renamed; false when it is on another.
// A rename that was made stands even when its folders cannot be synced:
// the journal is there for the next start.
bool renamedWithinItsVolume(const fs::path& from, const fs::path& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0) {
        if (errno == EXDEV)
            return false;
        throw std::system_error(errno, std::generic_category(), from.string());
    }
    leftToNextStart([&] {
        syncFolder(to.parent_path());
        syncFolder(from.parent_path());
    });
    return true;
}

// The move's steps, journal first; throws what stops it.
void move(const fs::path& from, const fs::path& parent, const std::function<void(double)>& progress,
          const FreeSpaceProbe& freeSpace)
{
    const fs::path to = parent / "Game";
    const fs::path partial = parent / partialName;
    const MoveJournal journal = MoveJournal::usual();
    journal.write({from, parent, MoveJournal::Stage::copying});
    try {
        if (!renamedWithinItsVolume(from, to)) {
            copyAcross(from, parent, partial, progress, freeSpace);
            journal.write({from, parent, MoveJournal::Stage::copied});
            renameDurably(partial, to);
        }
    } catch (...) {
        removeOnItsVolume(partial);
        if (present(from))
            leftToNextStart([&] { journal.clear(); });
        throw;
    }
    Places::storeGameParent(parent);
    // The copy is complete and in use from now on; what is left of the old
    // folder is a leftover, not a reason to undo the move.
    removeOnItsVolume(from);
    leftToNextStart([&] { journal.clear(); });
}

// Why moving from to parent / "Game" is refused before anything is
// touched, not even the destination's lock; none when it is not.
std::optional<std::string> moveRefusal(const fs::path& from, const fs::path& parent)
{
    if (insideItself(from, parent))
        return parent.string() + " is inside the folder that holds the game files now (" + from.string() +
               "). Choose a folder outside it.";
    if (present(parent / "Game"))
        return "There is already a folder called Game in " + parent.string() + ".";
    return std::nullopt;
}

Result<> notMoved(const std::string& reason) { return Result<>::failure("The game files were not moved: " + reason); }

}  // namespace

// A lock that cannot be had is told in its own words: nothing was tried.
Result<> moveGameFolder(const fs::path& from, const fs::path& parent, const std::function<void(double)>& progress,
                        const FreeSpaceProbe& freeSpace)
{
    if (auto refusal = moveRefusal(from, parent))
        return notMoved(*refusal);
    const Result<GameFilesLock> fromLock = GameFilesLock::claim(from);
    if (!fromLock.ok())
        return Result<>::failure(fromLock.reason());
    const Result<GameFilesLock> toLock = GameFilesLock::claim(parent / "Game");
    if (!toLock.ok())
        return Result<>::failure(toLock.reason());
    try {
        move(from, parent, progress, freeSpace);
    } catch (const std::exception& error) {
        return notMoved(reasonOf(error));
    }
    return {};
}

namespace {

// The names a folder may hold, each with the names allowed below it; a
// name without a list may hold anything.
using Layout = std::map<std::string, std::optional<std::set<std::string>>>;

Layout dataLayout()
{
    Layout layout;
    for (const auto* files : {&GameFiles::required(), &GameFiles::optional()})
        for (const std::string& name : *files)
            layout[name] = std::nullopt;
    for (const Title& title : GameFiles::titles()) {
        layout[title.textures] = std::nullopt;
        layout[title.movies] = std::nullopt;
        const fs::path classic = title.classicFolder;
        auto& below = layout[classic.begin()->string()];
        if (!below)
            below.emplace();
        below->insert(std::next(classic.begin())->string());
    }
    return layout;
}

bool holdsOnly(const fs::path& folder, const std::set<std::string>& names)
{
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error))
        if (!names.contains(entry->path().filename().string()))
            return false;
    return !error;
}

bool dataIsOurs(const fs::path& data)
{
    static const Layout layout = dataLayout();
    std::error_code error;
    for (fs::directory_iterator entry(data, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (isSideName(name))
            continue;
        auto known = layout.find(name);
        if (known == layout.end() || (known->second && !holdsOnly(entry->path(), *known->second)))
            return false;
    }
    return !error;
}

}  // namespace

bool canAdopt(const fs::path& gameFolder)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(gameFolder, error);
    if (!fs::exists(status))
        return true;
    if (!fs::is_directory(status))
        return false;
    for (fs::directory_iterator entry(gameFolder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name != ".DepotDownloader" && !(name == "Data" && dataIsOurs(entry->path())))
            return false;
    }
    return !error;
}

namespace {

// Takes the lock of a game-files folder whose parent is there; false when
// another run holds it. No lock is needed where there is no folder.
bool lockIfThere(const fs::path& gameFolder, std::vector<GameFilesLock>& held)
{
    if (!present(gameFolder.parent_path()))
        return true;
    auto lock = GameFilesLock::take(gameFolder);
    if (lock)
        held.push_back(std::move(*lock));
    return lock.has_value();
}

// Brings an interrupted move to one complete copy in use; false when that
// needs a folder that is not there now (a drive not plugged in).
bool settle(const MoveJournal::Entry& entry)
{
    const fs::path to = entry.parent / "Game";
    const fs::path partial = entry.parent / partialName;
    removeOnItsVolume(entry.parent / olderSideName);
    if (entry.stage == MoveJournal::Stage::copying) {
        // The old folder is complete; a copy beside the destination is not.
        removeOnItsVolume(partial);
        // Renamed within its volume before the run ended.
        if (!present(entry.from) && present(to))
            Places::storeGameParent(entry.parent);
        return true;
    }
    if (present(partial) && !present(to))
        renameDurably(partial, to);
    if (!present(to))
        return false;
    Places::storeGameParent(entry.parent);
    removeOnItsVolume(entry.from);
    return true;
}

}  // namespace

void finishInterruptedMove()
{
    const MoveJournal journal = MoveJournal::usual();
    const std::optional<MoveJournal::Entry> entry = journal.read();
    if (!entry)
        return;
    leftToNextStart([&] {
        std::vector<GameFilesLock> held;
        if (lockIfThere(entry->from, held) && lockIfThere(entry->parent / "Game", held) && settle(*entry))
            journal.clear();
    });
}

}  // namespace korv
