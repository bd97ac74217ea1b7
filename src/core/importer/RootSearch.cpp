// Finding the collection's root below the folder the user chose.
#include <system_error>

#include "importer/Importer.h"
#include "system/UpperCase.h"

namespace korv {

namespace {

namespace fs = std::filesystem;

constexpr int searchDepth = 3;

bool isRoot(const fs::path& folder)
{
    std::error_code error;
    return fs::exists(folder / "Data/CONFIG.MEG", error);
}

bool isHidden(const fs::path& entry) { return entry.filename().string().starts_with('.'); }

// A link is not followed: a link loop or a link to "/" cannot widen the search.
bool isDirectory(const fs::directory_entry& entry)
{
    std::error_code error;
    return !entry.is_symlink(error) && !error && entry.is_directory(error) && !error;
}

// The chosen folder itself when it is the collection's "Data" folder.
std::optional<fs::path> parentOfData(const fs::path& folder)
{
    std::error_code error;
    fs::path absolute = fs::absolute(folder, error);
    if (error)
        return std::nullopt;
    if (!absolute.has_filename())
        absolute = absolute.parent_path();
    if (upperCased(absolute.filename().string()) != "DATA" || !isRoot(absolute.parent_path()))
        return std::nullopt;
    return absolute.parent_path();
}

// Lists folder's visible subfolders into next; returns a root among them, if any.
std::optional<fs::path> searchLevel(const fs::path& folder, std::vector<fs::path>& next)
{
    std::error_code error;
    for (fs::directory_iterator entries(folder, error); !error && entries != fs::directory_iterator();
         entries.increment(error)) {
        if (isHidden(entries->path()) || !isDirectory(*entries))
            continue;
        if (isRoot(entries->path()))
            return entries->path();
        next.push_back(entries->path());
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> Importer::findRoot(const fs::path& folder)
{
    if (isRoot(folder))
        return folder;
    if (auto parent = parentOfData(folder))
        return parent;
    std::vector<fs::path> level{folder};
    for (int depth = 0; depth < searchDepth; ++depth) {
        std::vector<fs::path> next;
        for (const fs::path& candidate : level)
            if (auto root = searchLevel(candidate, next))
                return root;
        level = std::move(next);
    }
    return std::nullopt;
}

}  // namespace korv
