#include "steam/SignIn.h"

#include <algorithm>
#include <vector>

#include "system/UserFolders.h"

namespace korv::SignIn {

namespace fs = std::filesystem;

namespace {

constexpr const char* recordName = "account.config";
constexpr auto tolerance = std::chrono::seconds(2);

bool isRecentRecord(const fs::directory_entry& entry, fs::file_time_type since)
{
    if (entry.path().filename() != recordName)
        return false;
    std::error_code error;
    fs::file_time_type modified = entry.last_write_time(error);
    return !error && modified >= since;
}

// Deletes the recent records and gives the other entries that are no
// regular files (or whose kind is unknown), in walk order.
std::vector<fs::path> deleteRecords(const fs::path& root, fs::file_time_type since)
{
    std::vector<fs::path> folders;
    std::error_code error;
    fs::recursive_directory_iterator walk(root, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::directory_entry& entry = *walk;
        std::error_code kindError;
        fs::file_status status = entry.symlink_status(kindError);
        if (kindError || !fs::is_regular_file(status)) {
            folders.push_back(entry.path());
            continue;
        }
        if (isRecentRecord(entry, since)) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        }
    }
    return folders;
}

bool isEmptyFolder(const fs::path& folder)
{
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    return !error && listing == fs::directory_iterator();
}

}  // namespace

fs::path root() { return UserFolders::applicationSupport() / "IsolatedStorage"; }

void forget(const fs::path& root, std::chrono::system_clock::time_point startedAt)
{
    std::error_code error;
    if (!fs::is_directory(root, error))
        return;
    fs::file_time_type since = std::chrono::file_clock::from_sys(startedAt - tolerance);
    std::vector<fs::path> candidates{root};
    std::vector<fs::path> folders = deleteRecords(root, since);
    candidates.insert(candidates.end(), folders.begin(), folders.end());
    // Deeper folders have longer paths, so they are emptied before their parents.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const fs::path& a, const fs::path& b) { return a.native().size() > b.native().size(); });
    for (const fs::path& candidate : candidates)
        if (isEmptyFolder(candidate)) {
            std::error_code ignored;
            fs::remove(candidate, ignored);
        }
}

}  // namespace korv::SignIn
