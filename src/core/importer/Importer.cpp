#include "importer/Importer.h"

#include <algorithm>

#include "gamedata/Places.h"
#include "importer/FileCopy.h"
#include "importer/ImportPlan.h"
#include "importer/ImportTexts.h"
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
bool sizesCanBeTrusted()
{
    return !present(Places::gameFolder() / ".DepotDownloader");
}

// In place: something exists at the destination and its size (0 when it
// has none) is the planned one. One probe per file: a readable size proves
// the existence.
bool inPlace(const CopyItem& item)
{
    std::error_code error;
    auto size = fs::file_size(item.destination, error);
    if (!error)
        return static_cast<long long>(size) == item.size;
    return item.size == 0 && present(item.destination);
}

std::vector<CopyItem> notInPlace(std::vector<CopyItem> items)
{
    if (sizesCanBeTrusted())
        std::erase_if(items, inPlace);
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
    ImportPlan plan = planImport(*root / "Data", targetData);
    std::vector<CopyItem> items = notInPlace(std::move(plan.items));
    const long long total = totalSize(items);
    std::vector<std::string> done;
    for (const Title* title : plan.titles)
        done.push_back(title->name);
    if (total == 0) {
        done_ = std::move(done);
        notes_.push_back(ImportTexts::alreadyInPlace());
        return;
    }
    fs::create_directories(targetData);
    auto free = freeSpace_(Places::gameParent());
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
    WriteBehind writeBehind;
    for (const CopyItem& item : items) {
        if (cancelled())
            throw Failure(ImportTexts::cancelled());
        fs::create_directories(item.destination.parent_path());
        const std::string name = item.source.filename().string();
        copyFile(
            item.source, item.destination,
            [&](long long chunk) {
                copied += chunk;
                report_(static_cast<double>(copied) / static_cast<double>(std::max(total, 1LL)), name);
            },
            [this] { return cancelled(); }, writeBehind);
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

const std::vector<std::string>& Importer::done() const
{
    return done_;
}

const std::vector<std::string>& Importer::notes() const
{
    return notes_;
}

std::optional<fs::path> Importer::child(const fs::path& folder, const std::string& name)
{
    return entryIgnoringCase(folder, name);
}

}  // namespace korv
