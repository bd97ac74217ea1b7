/*
 * Names, recognises and clears away the temporary files that copies are written to. A mark file in
 * the data folder says that copies are under way: it is made before the first side file and
 * removed after the last. A run that ends early leaves the mark, and the next one walks the tree
 * for leftovers only if it finds it.
 */
#include "core/importer/SideFiles.h"

#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "core/gamedata/DurableFiles.h"
#include "core/system/FileDescriptor.h"

namespace korv {

namespace {

constexpr std::string_view sidePrefix = ".importing";

namespace fs = std::filesystem;

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

fs::path markOf(const fs::path& data) { return data / sidePrefix; }

}  // namespace

std::filesystem::path sideFileOf(const std::string& destination, std::size_t index)
{
    // For "/d/a/b.meg" and index 7 this gives "/d/a/.importing-7".
    std::string side = destination.substr(0, destination.rfind('/') + 1);
    return side.append(sidePrefix).append(1, '-').append(std::to_string(index));
}

bool isSideName(std::string_view name)
{
    // The size test keeps std::equal from reading past a short name. Only the found name is
    // lowered, so sidePrefix must stay in lower case. The mark's own name matches too.
    return name.size() >= sidePrefix.size() &&
           std::equal(sidePrefix.begin(), sidePrefix.end(), name.begin(),
                      [](char wanted, char found) { return wanted == asciiLower(found); });
}

void markCopiesUnderWay(const fs::path& data)
{
    const fs::path mark = markOf(data);
    // An existing mark is simply opened again.
    const FileDescriptor made(::open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (!made.valid())
        throw std::system_error(errno, std::generic_category(), mark.string());
    syncFolder(data);
}

void clearCopiesUnderWay(const fs::path& data)
{
    // A mark that stays behind only costs the next run a walk.
    std::error_code ignored;
    fs::remove(markOf(data), ignored);
}

void removeLeftoverSideFiles(const fs::path& data)
{
    const fs::path mark = markOf(data);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(mark, error)))
        return;
    // Leftovers are gathered first, so nothing is removed under the running walk.
    std::vector<fs::path> leftovers;
    fs::recursive_directory_iterator walk(data, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        if (walk->path() != mark && isSideName(walk->path().filename().native())) {
            leftovers.push_back(walk->path());
            walk.disable_recursion_pending();
        }
    }
    for (const fs::path& leftover : leftovers) {
        if (error)
            break;
        fs::remove_all(leftover, error);
    }
    // The mark stays for the next run when a leftover could not be found
    // or removed, and goes only once the removals are on the disk.
    if (error)
        return;
    syncVolume(data);
    fs::remove_all(mark, error);
}

}  // namespace korv
