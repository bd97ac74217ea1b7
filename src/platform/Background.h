#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace korv {

// The owner of the program's background jobs (state evaluation, the import,
// the move). Each job runs on a thread of its own and reports back through a
// MainQueue; the owner counts the jobs still running, so that the program
// can wait for them before it ends instead of destroying what they use.
class Background {
public:
    Background();

    // Any thread.
    void start(std::function<void()> job);
    // Waits until every job started so far has ended, or until limit has
    // passed; true when none is left running.
    bool drain(std::chrono::milliseconds limit);

private:
    // Shared with the jobs' threads, which may end after the owner.
    struct Count {
        std::mutex lock;
        std::condition_variable ended;
        int running = 0;
    };
    std::shared_ptr<Count> count_;
};

}  // namespace korv
