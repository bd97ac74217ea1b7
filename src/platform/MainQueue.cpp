#include "MainQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace korv {

// Wakes the queue on the target's thread: one event per posted job.
class MainQueue::Receiver : public QObject {
public:
    Receiver(MainQueue& queue, QObject* target) : QObject(target), queue_(queue) {}

protected:
    // The event is not looked at: everything goes through the queue's lock.
    void customEvent(QEvent*) override { queue_.runNext(); }

private:
    MainQueue& queue_;
};

std::shared_ptr<MainQueue> MainQueue::create(QObject* target)
{
    std::shared_ptr<MainQueue> queue(new MainQueue);
    queue->receiver_ = new Receiver(*queue, target);
    return queue;
}

void MainQueue::post(std::function<void()> job)
{
    std::lock_guard guard(lock_);
    if (!receiver_)
        return;
    jobs_.push_back(std::move(job));
    QCoreApplication::postEvent(receiver_, new QEvent(QEvent::User));
}

void MainQueue::close()
{
    std::deque<std::function<void()>> dropped;
    std::lock_guard guard(lock_);
    receiver_ = nullptr;  // goes with the target, and its pending wake-ups with it
    dropped.swap(jobs_);
}

void MainQueue::runNext()
{
    std::function<void()> job;
    {
        std::lock_guard guard(lock_);
        if (!receiver_ || jobs_.empty())
            return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    job();
}

}  // namespace korv
