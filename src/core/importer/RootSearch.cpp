// Finding the collection's root below the folder the user chose.
#include <system_error>

#include "importer/Importer.h"
#include "importer/RootSearch.h"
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

bool isHidden(const fs::path& entry)
{
    return entry.filename().string().starts_with('.');
}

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

// The search's state within its bounds.
class BoundedSearch {
public:
    explicit BoundedSearch(const RootSearchBounds& bounds) : bounds_(bounds) {}

    bool ignored(const fs::path& root) const { return bounds_.ignore && bounds_.ignore(root); }
    bool stopped() const { return stopped_; }

    // Lists folder's visible subfolders into next; returns a root among them, if any.
    std::optional<fs::path> searchLevel(const fs::path& folder, std::vector<fs::path>& next)
    {
        std::error_code error;
        for (fs::directory_iterator entries(folder, error); !error && entries != fs::directory_iterator();
             entries.increment(error)) {
            if (outOfBounds())
                return std::nullopt;
            if (isHidden(entries->path()) || !isDirectory(*entries))
                continue;
            ++tested_;
            if (!isRoot(entries->path()))
                next.push_back(entries->path());
            else if (!ignored(entries->path()))
                return entries->path();
        }
        return std::nullopt;
    }

private:
    bool outOfBounds()
    {
        stopped_ = stopped_ || tested_ >= bounds_.folderLimit || (bounds_.stop && bounds_.stop());
        return stopped_;
    }

    const RootSearchBounds& bounds_;
    std::size_t tested_ = 0;
    bool stopped_ = false;
};

}  // namespace

std::optional<fs::path> findRootWithin(const fs::path& folder, const RootSearchBounds& bounds)
{
    BoundedSearch search(bounds);
    if (isRoot(folder))
        return search.ignored(folder) ? std::nullopt : std::optional(folder);
    if (auto parent = parentOfData(folder))
        return search.ignored(*parent) ? std::nullopt : parent;
    std::vector<fs::path> level{folder};
    for (int depth = 0; depth < searchDepth; ++depth) {
        std::vector<fs::path> next;
        for (const fs::path& candidate : level) {
            if (auto root = search.searchLevel(candidate, next))
                return root;
            if (search.stopped())
                return std::nullopt;
        }
        level = std::move(next);
    }
    return std::nullopt;
}

std::optional<fs::path> Importer::findRoot(const fs::path& folder)
{
    return findRootWithin(folder, {});
}

}  // namespace korv
