#include "importer/Importer.h"

#include <algorithm>

#include "gamedata/GameFilesLock.h"
#include "gamedata/Places.h"
#include "importer/FileCopy.h"
#include "importer/FileDelivery.h"
#include "importer/ImportPlan.h"
#include "importer/ImportTexts.h"
#include "importer/OpenFolder.h"
#include "importer/WriteBehind.h"
#include "system/CaseBlindLookup.h"
#include "system/FreeSpace.h"

namespace korv {

namespace {

namespace fs = std::filesystem;

// Kept free beyond what the import needs.
constexpr long long freeSpaceMargin = 536'870'912;

std::optional<fs::path> firstRoot(const std::vector<fs::path>& folders)
{
    for (const fs::path& folder : folders)
        if (auto root = Importer::findRoot(folder))
            return root;
    return std::nullopt;
}

bool present(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// A download that stopped or failed leaves its working folder behind, and
// it creates files at full size before their data arrives: while that
// folder is there, a file's size says nothing about its content.
bool sizesCanBeTrusted() { return !present(Places::gameFolder() / ".DepotDownloader"); }

// Probes each destination by name within its folder. The plan lists a
// folder's files one after another, so the folder stays open for them.
// Every destination lies inside the target data folder: its path always
// has a folder before the last separator.
class DestinationProbe {
public:
    std::optional<struct stat> status(const std::string& destination)
    {
        const std::size_t slash = destination.rfind('/');
        const std::string_view folder = std::string_view(destination).substr(0, slash);
        if (!folder_ || folder != folderPath_) {
            folderPath_ = folder;
            folder_.emplace(folderPath_, OpenFolder::Use::probing);
        }
        return folder_->status(destination.c_str() + slash + 1);
    }

private:
    std::string folderPath_;
    std::optional<OpenFolder> folder_;
};

// In place: something exists at the destination and its size (0 when it
// has none, as a folder has none) is the planned one.
bool inPlace(const CopyItem& item, DestinationProbe& probe)
{
    auto status = probe.status(item.destination);
    if (!status)
        return false;
    const long long size = S_ISREG(status->st_mode) ? static_cast<long long>(status->st_size) : 0;
    return size == item.size;
}

std::vector<CopyItem> notInPlace(std::vector<CopyItem> items)
{
    if (sizesCanBeTrusted()) {
        DestinationProbe probe;
        std::erase_if(items, [&probe](const CopyItem& item) { return inPlace(item, probe); });
    }
    return items;
}

long long totalSize(const std::vector<CopyItem>& items)
{
    long long total = 0;
    for (const CopyItem& item : items)
        total += item.size;
    return total;
}

}  // namespace

Importer::Importer(Report report) : Importer(std::move(report), freeSpace) {}

Importer::Importer(Report report, FreeSpaceProbe freeSpace)
    : report_(std::move(report)), freeSpace_(std::move(freeSpace))
{
}

void Importer::run(const std::vector<fs::path>& folders)
{
    auto root = firstRoot(folders);
    if (!root)
        throw Failure(ImportTexts::noCollection());
    const fs::path targetData = Places::gameData();
    ImportPlan plan = planImport(*root / "Data", targetData, {Places::gameFolder(), Places::support()});
    auto lock = GameFilesLock::take();
    if (!lock)
        throw Failure(GameFilesLock::busyText());
    std::vector<CopyItem> items = notInPlace(std::move(plan.items));
    const long long total = totalSize(items);
    plannedBytes_ = total;
    std::vector<std::string> done;
    for (const Title* title : plan.titles)
        done.push_back(title->name);
    if (total == 0) {
        done_ = std::move(done);
        notes_.push_back(ImportTexts::alreadyInPlace());
        return;
    }
    fs::create_directories(targetData);
    auto free = freeSpace_(targetData);
    if (free && *free < total + freeSpaceMargin)
        throw Failure(ImportTexts::notEnoughRoom(total, *free));
    copyAll(items, total);
    for (const Title* title : plan.titles)
        if (!present(targetData / title->movies))
            notes_.push_back(ImportTexts::videosAbsent(*title));
    done_ = std::move(done);
}

void Importer::copyAll(const std::vector<CopyItem>& items, long long total)
{
    long long copied = 0;
    // Made before the delivery and so gone after its last sync, when the
    // pages it still holds are clean and can go.
    WriteBehind writeBehind;
    FileDelivery delivery(Places::gameData() / ".importing");
    try {
        for (const CopyItem& item : items) {
            if (cancelled())
                throw Failure(ImportTexts::cancelled());
            fs::create_directories(fs::path(item.destination).parent_path());
            const std::string name = fs::path(item.source).filename().string();
            auto progress = [&](long long chunk) {
                copied += chunk;
                report_(static_cast<double>(copied) / static_cast<double>(std::max(total, 1LL)), name);
            };
            auto stopped = [this] { return cancelled(); };
            delivery.add(copyFile(item, delivery.sideFile(), progress, stopped, writeBehind), item.size);
        }
        delivery.finish();
    } catch (...) {
        // What was copied completely is kept.
        delivery.salvage();
        throw;
    }
}

void Importer::cancel()
{
    std::lock_guard guard(lock_);
    cancelled_ = true;
}

bool Importer::cancelled() const
{
    std::lock_guard guard(lock_);
    return cancelled_;
}

const std::vector<std::string>& Importer::done() const { return done_; }

const std::vector<std::string>& Importer::notes() const { return notes_; }

std::optional<fs::path> Importer::child(const fs::path& folder, const std::string& name)
{
    return entryIgnoringCase(folder, name);
}

}  // namespace korv
