#include "core/importer/FileDelivery.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "core/importer/ImportTexts.h"
#include "core/importer/Importer.h"
#include "core/importer/SideFiles.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

// A group goes in place once it holds this many bytes: a sync stalls the
// copy for a journal commit, so there are few of them, and a killed run
// copies at most this much again. Small copies, which were not written
// behind, wait as dirty pages: they make a group of at most this much.
constexpr long long groupBytes = 512LL << 20;
constexpr long long groupUnwrittenBytes = 64LL << 20;
// From this much on, small copies go in place as soon as the delivery
// thread is free: their write-out and renames then overlap the copying
// instead of following it, and the groups grow as long as a delivery takes.
constexpr long long earliestUnwrittenBytes = 16LL << 20;

// Runs a step of a file's delivery; a system error names the file.
template <typename Step>
void forFile(const std::string& name, Step step)
{
    try {
        step();
    } catch (const std::system_error& error) {
        throw Importer::Failure(ImportTexts::couldNotCopy(name, error.code().message()));
    }
}

FileDescriptor openFolder(const fs::path& folder)
{
    FileDescriptor descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor.valid())
        throw std::system_error(errno, std::generic_category(), folder.string());
    return descriptor;
}

}  // namespace

FileDelivery::FileDelivery(const fs::path& volumeFolder) : folder_(openFolder(volumeFolder)) {}

FileDelivery::~FileDelivery()
{
    if (delivering_.valid())
        delivering_.wait();
}

void FileDelivery::add(CopiedFile file, long long size)
{
    forFile(file.name, [&] { removedOnFailure(file.side, [&] { file.file.close(); }); });
    waiting_.push_back({std::move(file.side), std::move(file.destination), std::move(file.name)});
    waitingBytes_ += size;
    if (size < writtenBehindFrom)
        unwrittenBytes_ += size;
    if (waitingBytes_ >= groupBytes || unwrittenBytes_ >= groupUnwrittenBytes ||
        (unwrittenBytes_ >= earliestUnwrittenBytes && !deliveryUnderWay()))
        startDelivery();
}

void FileDelivery::finish()
{
    awaitDelivery();
    waitingBytes_ = 0;
    unwrittenBytes_ = 0;
    if (!waiting_.empty())
        deliver(waiting_);
    if (!lastDelivered_.empty())
        syncFileSystem(lastDelivered_);
}

void FileDelivery::salvage() noexcept
{
    try {
        awaitDelivery();
    } catch (const std::exception&) {
    }
    try {
        finish();
    } catch (const std::exception&) {
    }
}

// The group's sync and renames take a thread of their own, so the next
// group is copied meanwhile. One group at a time: the one before must be in
// place first.
void FileDelivery::startDelivery()
{
    awaitDelivery();
    inFlight_ = std::move(waiting_);
    waiting_.clear();
    waitingBytes_ = 0;
    unwrittenBytes_ = 0;
    try {
        delivering_ = std::async(std::launch::async, [this] { deliver(inFlight_); });
    } catch (...) {
        waiting_ = std::move(inFlight_);
        inFlight_.clear();
        throw;
    }
}

bool FileDelivery::deliveryUnderWay() const
{
    return delivering_.valid() && delivering_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

// Throws what the delivery under way threw; the copies it had not put in
// place then wait again, before the newer ones.
void FileDelivery::awaitDelivery()
{
    if (!delivering_.valid())
        return;
    try {
        delivering_.get();
    } catch (...) {
        waiting_.insert(waiting_.begin(), std::make_move_iterator(inFlight_.begin()),
                        std::make_move_iterator(inFlight_.end()));
        inFlight_.clear();
        throw;
    }
}

// Once the sync is over, the data of every copy of the group is on the
// disk. A copy that cannot go in place leaves the group; the rest still can.
void FileDelivery::deliver(std::deque<Waiting>& group)
{
    syncFileSystem(group.back().name);
    while (!group.empty()) {
        const Waiting waiting = std::move(group.front());
        group.pop_front();
        forFile(waiting.name,
                [&] { removedOnFailure(waiting.side, [&] { fs::rename(waiting.side, waiting.destination); }); });
        lastDelivered_ = waiting.name;
    }
}

// Writes out the file system's data and entries, commits its journal and
// flushes the device's cache; an error is told under the name given.
void FileDelivery::syncFileSystem(const std::string& name)
{
    forFile(name, [&] {
        if (syncfs(folder_.get()) != 0)
            throw std::system_error(errno, std::generic_category());
    });
}

}  // namespace korv
