#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/importer/FileCopy.h"

namespace korv {

// Copies small files ahead of an import's run on a few worker threads. A
// small copy costs the file system more work on its entries than on its
// data, and that work goes on in parallel. The run takes the copies one by
// one in its own order, so its progress, its cancellation checks and the
// delivery stay in plan order. Each copy's side file is closed on its
// worker; one never taken is removed when the copies stop.
class CopyAhead {
public:
    // A copy made ahead: the copied file and how many bytes it reported.
    struct Copy {
        CopiedFile file;
        long long bytes = 0;
    };

    // cancelled is asked from the workers, before each of their copies' chunks.
    explicit CopyAhead(std::function<bool()> cancelled);
    ~CopyAhead();
    CopyAhead(const CopyAhead&) = delete;
    CopyAhead& operator=(const CopyAhead&) = delete;

    // Starts copying item, the index-th, into side; item outlives the copy.
    void start(std::size_t index, const CopyItem& item, std::filesystem::path side);
    // Waits for the copy of the index-th item, started before, and returns
    // it; throws what its copy threw.
    Copy take(std::size_t index);
    // Ends the copies under way, starts no more and removes the side files
    // of those not taken; safe to call twice.
    void stop();

private:
    struct Job {
        const CopyItem* item;
        std::filesystem::path side;
        bool finished = false;
        std::optional<Copy> copy;
        std::exception_ptr error;
    };
    void work();
    void run(Job& job);

    std::function<bool()> cancelled_;
    mutable std::mutex lock_;
    std::condition_variable queued_;    // for the workers
    std::condition_variable finished_;  // for the run
    std::map<std::size_t, Job> jobs_;   // started, not yet taken
    std::deque<Job*> queue_;            // started, not yet picked up by a worker
    // Set under the lock, for the workers' wait; read without it before
    // every chunk.
    std::atomic<bool> stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace korv
