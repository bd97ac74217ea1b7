#include "core/importer/FileDelivery.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "core/importer/ImportTexts.h"
#include "core/importer/Importer.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

// A group goes in place once it holds this many bytes: a sync stalls the
// copy for a journal commit, so there are few of them, and a killed run
// copies at most this much again. Small copies, which were not written
// behind, wait as dirty pages: they make a group of at most this much.
constexpr long long groupBytes = 512LL << 20;
constexpr long long groupUnwrittenBytes = 64LL << 20;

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

// Links an open unnamed file under the name in folder, through its entry
// in /proc (linking by the descriptor alone needs a privilege); 0 or the error.
int linkOpenFile(int fd, int folder, const char* name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Whether an unnamed file can be made in the folder and linked there.
bool unnamedFilesWork(int folder, const fs::path& path)
{
    FileDescriptor file(openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    const fs::path probe = path / "probe";
    if (!file.valid() || linkOpenFile(file.get(), AT_FDCWD, probe.c_str()) != 0)
        return false;
    std::error_code ignored;
    fs::remove(probe, ignored);
    return true;
}

// Unnamed copies in a group at most: those waiting, those in flight and
// those made ahead (twice a group) hold at most half the descriptors the
// process may have open.
std::size_t unnamedGroupLimit()
{
    constexpr std::size_t most = 4096;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    const std::size_t group = std::min<rlim_t>(limit.rlim_cur / 8, most);
    return group >= 16 ? group : 0;
}

FileDescriptor openFolder(const fs::path& folder)
{
    FileDescriptor descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor.valid())
        throw std::system_error(errno, std::generic_category(), folder.string());
    return descriptor;
}

}  // namespace

FileDelivery::FileDelivery(fs::path sideFolder) : sideFolder_(std::move(sideFolder)), folder_(-1)
{
    std::error_code ignored;
    fs::remove_all(sideFolder_, ignored);
    fs::create_directories(sideFolder_);
    folder_ = openFolder(sideFolder_);
    if (unnamedFilesWork(folder_.get(), sideFolder_))
        unnamedGroup_ = unnamedGroupLimit();
}

FileDelivery::~FileDelivery()
{
    if (delivering_.valid())
        delivering_.wait();
    std::error_code ignored;
    fs::remove_all(sideFolder_, ignored);
}

// Side files are named by a counter, so two waiting copies never share a name.
fs::path FileDelivery::sideFile() const { return sideFile(0); }

fs::path FileDelivery::sideFile(std::size_t ahead) const { return sideFolder_ / std::to_string(nextSide_ + ahead); }

SideFile FileDelivery::unnamedSideFile(std::size_t ahead) const
{
    return {sideFile(ahead), unnamedGroup_ > 0 ? folder_.get() : -1};
}

void FileDelivery::add(CopiedFile file, long long size)
{
    ++nextSide_;
    if (file.unnamed)
        ++waitingUnnamed_;
    else
        forFile(file.name, [&] { file.file.close(); });
    waiting_.push_back({std::move(file.file), std::move(file.side), std::move(file.destination), std::move(file.name)});
    waitingBytes_ += size;
    if (size < writtenBehindFrom)
        unwrittenBytes_ += size;
    if (waitingBytes_ >= groupBytes || unwrittenBytes_ >= groupUnwrittenBytes ||
        (waitingUnnamed_ > 0 && waitingUnnamed_ >= unnamedGroup_))
        startDelivery();
}

void FileDelivery::finish()
{
    awaitDelivery();
    waitingBytes_ = 0;
    unwrittenBytes_ = 0;
    waitingUnnamed_ = 0;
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
    waitingUnnamed_ = 0;
    try {
        delivering_ = std::async(std::launch::async, [this] { deliver(inFlight_); });
    } catch (...) {
        waiting_ = std::move(inFlight_);
        inFlight_.clear();
        throw;
    }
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
        Waiting waiting = std::move(group.front());
        group.pop_front();
        forFile(waiting.name, [&] { putInPlace(waiting); });
        lastDelivered_ = waiting.name;
    }
}

// An unnamed copy is linked to its destination; one whose destination
// exists takes its side file's name first, which then replaces it in one step.
void FileDelivery::putInPlace(Waiting& waiting)
{
    if (waiting.file.valid()) {
        const int folder = destinationFolder(waiting.destination);
        const char* name = waiting.destination.c_str() + destinationFolderPath_.size() + 1;
        int error = linkOpenFile(waiting.file.get(), folder, name);
        const bool linked = error == 0;
        if (error == EEXIST)
            error = linkOpenFile(waiting.file.get(), AT_FDCWD, waiting.side.c_str());
        if (error != 0)
            throw std::system_error(error, std::generic_category());
        waiting.file.close();
        if (linked)
            return;
    }
    fs::rename(waiting.side, waiting.destination);
}

// The destination's folder, held open while copies go into it: the plan
// lists a folder's files one after another.
int FileDelivery::destinationFolder(const fs::path& destination)
{
    const std::string_view folder = std::string_view(destination.native()).substr(0, destination.native().rfind('/'));
    if (!destinationFolder_.valid() || folder != destinationFolderPath_) {
        destinationFolderPath_ = folder;
        destinationFolder_ = FileDescriptor(open(destinationFolderPath_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!destinationFolder_.valid())
            throw std::system_error(errno, std::generic_category());
    }
    return destinationFolder_.get();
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
