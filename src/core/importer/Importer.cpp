#include "core/importer/Importer.h"

#include <algorithm>
#include <future>

#include "core/gamedata/GameFilesLock.h"
#include "core/gamedata/Places.h"
#include "core/importer/CopyAhead.h"
#include "core/importer/FileCopy.h"
#include "core/importer/FileDelivery.h"
#include "core/importer/ImportPlan.h"
#include "core/importer/ImportTexts.h"
#include "core/importer/OpenFolder.h"
#include "core/importer/SideFiles.h"
#include "core/importer/WriteBehind.h"
#include "core/system/CaseBlindLookup.h"
#include "core/system/FreeSpace.h"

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

// Destinations probed on each thread at least, and the threads at most: a
// probe is a lookup by name, and a complete copy is several thousand.
constexpr std::size_t probesPerThread = 256;
constexpr std::size_t probeThreads = 4;

// The items still to copy. The probes run on a few threads, each over a
// run of the plan, so each thread's folder stays open for its files.
std::vector<CopyItem> notInPlace(std::vector<CopyItem> items)
{
    if (!sizesCanBeTrusted())
        return items;
    std::vector<char> placed(items.size());
    const std::size_t threads = std::clamp<std::size_t>(items.size() / probesPerThread, 1, probeThreads);
    const std::size_t share = (items.size() + threads - 1) / threads;
    std::vector<std::future<void>> probes;
    for (std::size_t begin = 0; begin < items.size(); begin += share) {
        const std::size_t end = std::min(items.size(), begin + share);
        probes.push_back(std::async(std::launch::async, [&items, &placed, begin, end] {
            DestinationProbe probe;
            for (std::size_t index = begin; index < end; ++index)
                placed[index] = inPlace(items[index], probe);
        }));
    }
    for (std::future<void>& probe : probes)
        probe.get();
    std::vector<CopyItem> missing;
    for (std::size_t index = 0; index < items.size(); ++index)
        if (!placed[index])
            missing.push_back(std::move(items[index]));
    return missing;
}

// A copy of fewer bytes than this is made ahead of the run, on the workers.
bool madeAhead(const CopyItem& item) { return item.size < writtenBehindFrom; }

// Copies made ahead at most: enough to keep the workers busy while the
// delivery puts a group in place.
constexpr std::size_t aheadLimit = 1024;

// Makes each destination's folder, asking the file system only when the
// folder changes: the plan lists a folder's files one after another.
class DestinationFolders {
public:
    void make(const std::string& destination)
    {
        const std::string_view folder = std::string_view(destination).substr(0, destination.rfind('/'));
        if (folder == made_)
            return;
        fs::create_directories(fs::path(folder));
        made_ = folder;
    }

private:
    std::string made_;
};

// The copies of a run in plan order: the small ones made ahead, the others
// here, as they are asked for. Each copy's side file lies beside its
// destination, named by the copy's index, so no two copies share one.
class CopyRun {
public:
    CopyRun(const std::vector<CopyItem>& items, WriteBehind& writeBehind, std::function<bool()> cancelled)
        : items_(items), writeBehind_(writeBehind), cancelled_(cancelled), ahead_(std::move(cancelled))
    {
    }

    // The complete copy of the index-th item; progress gets what it copied.
    CopiedFile copy(std::size_t index, const std::function<void(long long)>& progress)
    {
        const CopyItem& item = items_[index];
        if (!madeAhead(item)) {
            folders_.make(item.destination);
            return copyFile(item, sideFileOf(item.destination, index), progress, cancelled_, writeBehind_);
        }
        startAhead(index);
        CopyAhead::Copy copy = ahead_.take(index);
        if (copy.bytes > 0)
            progress(copy.bytes);
        return std::move(copy.file);
    }
    // Ends the copies made ahead; those not taken are removed.
    void stop() { ahead_.stop(); }

private:
    // Starts the small copies that follow index without a large one between,
    // up to the limit.
    void startAhead(std::size_t index)
    {
        const std::size_t end = std::min(items_.size(), index + aheadLimit);
        for (started_ = std::max(started_, index); started_ < end && madeAhead(items_[started_]); ++started_) {
            const CopyItem& item = items_[started_];
            folders_.make(item.destination);
            ahead_.start(started_, item, sideFileOf(item.destination, started_));
        }
    }

    const std::vector<CopyItem>& items_;
    WriteBehind& writeBehind_;
    std::function<bool()> cancelled_;
    CopyAhead ahead_;
    DestinationFolders folders_;
    std::size_t started_ = 0;  // copies from here on have not been started
};

std::string fileName(const std::string& location) { return location.substr(location.rfind('/') + 1); }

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
    removeLeftoverSideFiles(targetData);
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
    FileDelivery delivery(Places::gameData());
    markCopiesUnderWay(Places::gameData());
    CopyRun run(items, writeBehind, [this] { return cancelled(); });
    try {
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (cancelled())
                throw Failure(ImportTexts::cancelled());
            const CopyItem& item = items[index];
            const std::string name = fileName(item.source);
            auto progress = [&](long long chunk) {
                copied += chunk;
                report_(static_cast<double>(copied) / static_cast<double>(std::max(total, 1LL)), name);
            };
            delivery.add(run.copy(index, progress), item.size);
        }
        delivery.finish();
        clearCopiesUnderWay(Places::gameData());
    } catch (...) {
        // What was copied completely is kept; the copies made ahead for the
        // files after the one that failed are removed.
        run.stop();
        delivery.salvage();
        clearCopiesUnderWay(Places::gameData());
        throw;
    }
}

void Importer::cancel() { cancelled_ = true; }

bool Importer::cancelled() const { return cancelled_; }

const std::vector<std::string>& Importer::done() const { return done_; }

const std::vector<std::string>& Importer::notes() const { return notes_; }

std::optional<fs::path> Importer::child(const fs::path& folder, const std::string& name)
{
    return entryIgnoringCase(folder, name);
}

}  // namespace korv
