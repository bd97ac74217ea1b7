#include "MainQueue.h"

#include <QMetaObject>
#include <QObject>

namespace korv {

std::shared_ptr<MainQueue> MainQueue::create(QObject* target)
{
    return std::shared_ptr<MainQueue>(new MainQueue(target));
}

void MainQueue::post(std::function<void()> job)
{
    std::lock_guard guard(lock_);
    if (!target_)
        return;
    jobs_.push_back(std::move(job));
    // One wake-up per job; the target's destruction discards the pending
    // ones, and a closed queue runs nothing.
    QMetaObject::invokeMethod(target_, [self = shared_from_this()] { self->runNext(); }, Qt::QueuedConnection);
}

void MainQueue::close()
{
    std::deque<std::function<void()>> dropped;
    std::lock_guard guard(lock_);
    target_ = nullptr;
    dropped.swap(jobs_);
}

void MainQueue::runNext()
{
    std::function<void()> job;
    {
        std::lock_guard guard(lock_);
        if (!target_ || jobs_.empty())
            return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    job();
}

}  // namespace korv
