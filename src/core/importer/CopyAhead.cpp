#include "core/importer/CopyAhead.h"

#include <system_error>

#include "core/importer/ImportPlan.h"
#include "core/importer/ImportTexts.h"
#include "core/importer/Importer.h"
#include "core/importer/SideFiles.h"
#include "core/importer/WriteBehind.h"

namespace korv {

namespace {

// Four workers keep the file system busy; more wait on its locks.
constexpr std::size_t workerCount = 4;

}  // namespace

CopyAhead::CopyAhead(std::function<bool()> cancelled) : cancelled_(std::move(cancelled)) {}

CopyAhead::~CopyAhead() { stop(); }

void CopyAhead::start(std::size_t index, const CopyItem& item, std::filesystem::path side)
{
    {
        std::lock_guard guard(lock_);
        Job& job = jobs_.try_emplace(index, Job{&item, std::move(side)}).first->second;
        queue_.push_back(&job);
    }
    queued_.notify_one();
    // The workers start with the first copy, so an import of large files alone has none.
    if (workers_.empty())
        for (std::size_t count = 0; count < workerCount; ++count)
            workers_.emplace_back([this] { work(); });
}

CopyAhead::Copy CopyAhead::take(std::size_t index)
{
    std::unique_lock guard(lock_);
    auto job = jobs_.find(index);
    finished_.wait(guard, [&] { return job->second.finished; });
    const std::exception_ptr error = job->second.error;
    std::optional<Copy> copy = std::move(job->second.copy);
    jobs_.erase(job);
    guard.unlock();
    if (error)
        std::rethrow_exception(error);
    return std::move(*copy);
}

void CopyAhead::stop()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        queue_.clear();
    }
    queued_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
    // No worker is left: the copies that finished and were not taken go.
    for (auto& [index, job] : jobs_) {
        if (job.copy) {
            std::error_code ignored;
            std::filesystem::remove(job.copy->file.side, ignored);
        }
    }
    jobs_.clear();
}

void CopyAhead::work()
{
    std::unique_lock guard(lock_);
    for (;;) {
        queued_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        Job& job = *queue_.front();
        queue_.pop_front();
        guard.unlock();
        run(job);
        guard.lock();
        job.finished = true;
        finished_.notify_one();
    }
}

// Only this worker touches the job until it is finished. Small copies are
// not written behind; the write-behind given is this copy's own all the same.
void CopyAhead::run(Job& job)
{
    try {
        long long bytes = 0;
        WriteBehind own;
        CopiedFile file = copyFile(
            *job.item, job.side, [&bytes](long long chunk) { bytes += chunk; },
            [this] { return stopping_ || cancelled_(); }, own);
        try {
            removedOnFailure(file.side, [&] { file.file.close(); });
        } catch (const std::system_error& error) {
            throw Importer::Failure(ImportTexts::couldNotCopy(file.name, error.code().message()));
        }
        job.copy = Copy{std::move(file), bytes};
    } catch (...) {
        job.error = std::current_exception();
    }
}

}  // namespace korv
