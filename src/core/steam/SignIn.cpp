/*
 * Deletes the sign-in records of a run and tells what may have stayed. forget walks the tree once,
 * deleting recent records and collecting the other entries, and then removes the collected folders
 * that are empty. The order matters, since a folder is not empty until its record is gone. Trouble
 * in the walk is reported, the first case only; a folder that cannot be removed afterwards is not.
 */
#include "core/steam/SignIn.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/system/UserFolders.h"

namespace korv::SignIn {

namespace fs = std::filesystem;

namespace {

constexpr const char* recordName = "account.config";
// A file system with coarse time stamps can date a record slightly before the moment it was
// written, and this margin still catches it.
constexpr auto tolerance = std::chrono::seconds(2);

bool isRecentRecord(const fs::directory_entry& entry, fs::file_time_type since)
{
    if (entry.path().filename() != recordName)
        return false;
    std::error_code error;
    fs::file_time_type modified = entry.last_write_time(error);
    return !error && modified >= since;
}

// The walk below the root: deletes the recent records and keeps, in walk
// order, the other entries that are no regular files (or whose kind is
// unknown), and the first thing that kept a record from being deleted.
class RecordWalk {
public:
    explicit RecordWalk(fs::file_time_type since) : since_(since) {}

    void walk(const fs::path& folder)
    {
        // Each level has its own error, so an unreadable subfolder ends its own listing and not
        // that of its parent.
        std::error_code error;
        for (fs::directory_iterator entries(folder, error); !error && entries != fs::directory_iterator();
             entries.increment(error))
            take(*entries);
        if (error)
            leftBehind(folder, error);
    }

    std::vector<fs::path> folders;
    std::optional<std::string> problem;

private:
    void take(const fs::directory_entry& entry)
    {
        std::error_code kindError;
        // The status of a link is its own, not its target's, so a linked folder is collected but
        // never entered.
        fs::file_status status = entry.symlink_status(kindError);
        if (kindError || !fs::is_regular_file(status)) {
            folders.push_back(entry.path());
            if (fs::is_directory(status))
                walk(entry.path());
            return;
        }
        if (isRecentRecord(entry, since_)) {
            std::error_code error;
            // False without an error means the record was already gone, which is no problem to
            // report.
            if (!fs::remove(entry.path(), error) && error)
                leftBehind(entry.path(), error);
        }
    }

    void leftBehind(const fs::path& path, const std::error_code& error)
    {
        if (!problem)
            problem = "Your Steam sign-in may still be saved on this computer: " + path.string() + ": " +
                      error.message() + ".";
    }

    fs::file_time_type since_;
};

bool isEmptyFolder(const fs::path& folder)
{
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    // What cannot be listed counts as not empty and is kept. That also covers collected entries
    // that are no folders at all.
    return !error && listing == fs::directory_iterator();
}

}  // namespace

fs::path root() { return UserFolders::applicationSupport() / "IsolatedStorage"; }

std::optional<std::string> forget(const fs::path& root, std::chrono::system_clock::time_point startedAt)
{
    std::error_code error;
    if (!fs::is_directory(root, error))
        return std::nullopt;
    // File times run on a clock of their own, whose epoch may differ from the system clock's, so
    // the limit is converted before any comparison.
    RecordWalk records(std::chrono::file_clock::from_sys(startedAt - tolerance));
    records.walk(root);
    std::vector<fs::path> candidates{root};
    candidates.insert(candidates.end(), records.folders.begin(), records.folders.end());
    // Deeper folders have longer paths, so they are emptied before their parents.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const fs::path& a, const fs::path& b) { return a.native().size() > b.native().size(); });
    // Emptiness is tested when a folder's turn comes: one that held only empty folders is empty by
    // then, while one with an older record stays, and so do its parents.
    for (const fs::path& candidate : candidates)
        if (isEmptyFolder(candidate)) {
            std::error_code ignored;
            fs::remove(candidate, ignored);
        }
    return records.problem;
}

}  // namespace korv::SignIn
