#pragma once

#include <deque>
#include <filesystem>
#include <set>

#include "importer/FileCopy.h"

namespace korv {

// Puts complete copies in their destinations' place durably: each file's
// data is on the disk before its rename, and every folder that gained an
// entry is synced when the delivery finishes. A copy waits until the
// write-behind has written it out, and small copies go in place in groups
// that share one journal commit and one flush of the device's cache.
// The side files live in a side folder of their own, inside the folder that
// receives the files but never delivered into, so no side file can have the
// name of a delivered file. The side folder is emptied when a delivery
// starts (a killed run leaves its side files there) and removed at its end.
class FileDelivery {
public:
    // top: the highest folder whose entries the delivery may change; the
    // side folder lies below it.
    FileDelivery(std::filesystem::path sideFolder, std::filesystem::path top);
    ~FileDelivery();
    FileDelivery(const FileDelivery&) = delete;
    FileDelivery& operator=(const FileDelivery&) = delete;

    // Where the next copy writes its content.
    std::filesystem::path sideFile() const;
    // Takes a complete copy of size bytes; puts in place the copies it has
    // waited for long enough. Throws Importer::Failure naming a file that
    // could not be put in place.
    void add(CopiedFile file, long long size);
    // Puts every copy taken in place and syncs the folders that changed;
    // throws as add() does, or the platform's error for a folder.
    void finish();
    // After a failure: puts in place what it can and syncs, errors ignored.
    void salvage() noexcept;

private:
    struct Waiting {
        CopiedFile file;
        long long endsAt;  // the bytes taken when it was added
    };
    void deliver(std::size_t count);
    void putInPlace(CopiedFile& file);
    void syncFolders();

    std::filesystem::path sideFolder_;
    std::filesystem::path top_;
    std::deque<Waiting> waiting_;
    long long taken_ = 0;
    std::size_t nextSide_ = 0;
    std::set<std::filesystem::path> changedFolders_;
};

}  // namespace korv
