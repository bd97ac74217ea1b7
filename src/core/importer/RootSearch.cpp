// Finding the collection's root below the folder the user chose.
#include <system_error>

#include "core/importer/Importer.h"
#include "core/importer/OpenFolder.h"
#include "core/importer/RootSearch.h"
#include "core/system/UpperCase.h"

namespace korv {

namespace {

namespace fs = std::filesystem;

constexpr int searchDepth = 3;
constexpr const char* signature = "Data/CONFIG.MEG";

bool isRoot(const fs::path& folder)
{
    std::error_code error;
    return fs::exists(folder / signature, error);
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

// The location of the entry called name in folder. Locations stay plain
// strings while the search goes: a std::filesystem::path splits itself into
// components when made, which costs more than the listing itself.
std::string inside(const std::string& folder, const std::string& name)
{
    std::string location = folder;
    if (location.empty() || location.back() != '/')
        location += '/';
    return location += name;
}

// The search's state within its bounds.
class BoundedSearch {
public:
    explicit BoundedSearch(const RootSearchBounds& bounds) : bounds_(bounds) {}

    bool ignored(const fs::path& root) const { return bounds_.ignore && bounds_.ignore(root); }
    bool stopped() const { return stopped_; }

    // Lists folder's visible subfolders into next; returns a root among them,
    // if any. The listing's own kind of each entry decides what is a folder,
    // so a link is not followed: a link loop or a link to "/" cannot widen
    // the search.
    std::optional<fs::path> searchLevel(const std::string& folder, std::vector<std::string>& next)
    {
        const OpenFolder open(folder, OpenFolder::Use::listing);
        const auto entries = open.entries();
        if (!entries)
            return std::nullopt;
        for (const OpenFolder::Entry& entry : *entries) {
            if (outOfBounds())
                return std::nullopt;
            if (entry.name.starts_with('.') || open.kind(entry) != OpenFolder::Kind::folder)
                continue;
            ++tested_;
            std::string location = inside(folder, entry.name);
            if (!open.status(inside(entry.name, signature).c_str()))
                next.push_back(std::move(location));
            else if (!ignored(location))
                return fs::path(std::move(location));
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
    std::vector<std::string> level{folder.native()};
    for (int depth = 0; depth < searchDepth; ++depth) {
        std::vector<std::string> next;
        for (const std::string& candidate : level) {
            if (auto root = search.searchLevel(candidate, next))
                return root;
            if (search.stopped())
                return std::nullopt;
        }
        level = std::move(next);
    }
    return std::nullopt;
}

std::optional<fs::path> Importer::findRoot(const fs::path& folder) { return findRootWithin(folder, {}); }

}  // namespace korv
