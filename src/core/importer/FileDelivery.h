#pragma once

#include <filesystem>
#include <set>
#include <vector>

#include "importer/FileCopy.h"

namespace korv {

// Puts complete copies in their destinations' place durably, a batch at a
// time: each file's data is on the disk before its rename, and every folder
// that gained an entry is synced when the delivery finishes. A batch of
// small files shares one journal commit instead of one each.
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
    // Takes a complete copy of size bytes; puts the batch in place once full.
    // Throws Importer::Failure naming a file that could not be put in place.
    void add(CopiedFile file, long long size);
    // Puts every copy taken in place and syncs the folders that changed;
    // throws as add() does, or the platform's error for a folder.
    void finish();
    // After a failure: puts in place what it can and syncs, errors ignored.
    void salvage() noexcept;

private:
    void deliver(CopiedFile& file);
    void deliverBatch();
    void syncFolders();

    std::filesystem::path sideFolder_;
    std::filesystem::path top_;
    std::vector<CopiedFile> batch_;
    long long batchBytes_ = 0;
    std::set<std::filesystem::path> changedFolders_;
};

}  // namespace korv
