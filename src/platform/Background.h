#pragma once

#include <functional>
#include <thread>

namespace korv {

// Runs a job on a thread of its own that nobody waits for: the job reports
// back through a MainQueue.
inline void startInBackground(std::function<void()> job)
{
    std::thread(std::move(job)).detach();
}

}  // namespace korv
