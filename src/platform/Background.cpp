/*
 * Counts detached threads in state that each of them co-owns, so a job that outlives the owner can
 * still report its end.
 */
#include "Background.h"

#include <thread>

namespace korv {

Background::Background() : count_(std::make_shared<Count>()) {}

void Background::start(std::function<void()> job)
{
    {
        // Counted before the thread exists, so a drain() right after start() waits for it.
        std::lock_guard guard(count_->lock);
        ++count_->running;
    }
    std::thread([count = count_, job = std::move(job)]() mutable {
        job();
        job = nullptr;  // what the job holds goes before it counts as ended
        std::lock_guard guard(count->lock);
        --count->running;
        count->ended.notify_all();
    }).detach();
}

bool Background::drain(std::chrono::milliseconds limit)
{
    std::unique_lock guard(count_->lock);
    return count_->ended.wait_for(guard, limit, [this] { return count_->running == 0; });
}

}  // namespace korv
