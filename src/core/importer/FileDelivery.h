#pragma once

#include <deque>
#include <filesystem>
#include <future>
#include <string>

#include "core/importer/FileCopy.h"
#include "core/system/FileDescriptor.h"

namespace korv {

// Puts complete copies in their destinations' place durably: each file's
// data is on the disk before its rename, and every entry the delivery made
// (the renames, the folders created for them) is on the disk when it
// finishes. Copies go in place in groups, each after one sync of the file
// system that holds them: one journal commit and one flush of the device's
// cache for the group instead of one per file. A full group goes in place
// on a thread of its own while the next one fills, and so does a group of
// a few small copies whenever that thread is free; what it could not do is
// thrown from the next add() or finish().
// The copies' side files (sideFileOf) lie on the volume of the folder given;
// one that cannot be closed or put in place is removed.
class FileDelivery {
public:
    explicit FileDelivery(const std::filesystem::path& volumeFolder);
    ~FileDelivery();
    FileDelivery(const FileDelivery&) = delete;
    FileDelivery& operator=(const FileDelivery&) = delete;

    // Takes a complete copy of size bytes and closes it; starts putting the
    // group in place once it holds enough. Throws Importer::Failure naming a
    // file that could not be closed, or one of an earlier group that could
    // not be put in place.
    void add(CopiedFile file, long long size);
    // Puts every copy taken in place and syncs what that changed; throws
    // Importer::Failure naming a file that could not be put in place.
    void finish();
    // After a failure: puts in place what it can and syncs, errors ignored.
    void salvage() noexcept;

private:
    struct Waiting {
        std::filesystem::path side;
        std::filesystem::path destination;
        std::string name;
    };
    void startDelivery();
    bool deliveryUnderWay() const;
    void awaitDelivery();
    void deliver(std::deque<Waiting>& group);
    void syncFileSystem(const std::string& name);

    FileDescriptor folder_;  // a handle on the copies' file system
    std::deque<Waiting> waiting_;
    std::deque<Waiting> inFlight_;  // the group the delivery thread puts in place
    std::future<void> delivering_;  // that thread's work, while under way
    long long waitingBytes_ = 0;
    long long unwrittenBytes_ = 0;  // of the small copies among them, which stay in the page cache
    std::string lastDelivered_;     // empty until a copy went in place
};

}  // namespace korv
