#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace korv {

// Hands work from any thread to the thread of one object, in the order it
// was posted. Once the object closes the queue (before it goes), posted work
// is dropped, so a background job that ends after its owner does nothing.
// The hand-over goes through a standard mutex, which also makes it visible
// to the thread sanitizer (Qt's own event queue is not instrumented).
class MainQueue : public std::enable_shared_from_this<MainQueue> {
public:
    static std::shared_ptr<MainQueue> create(QObject* target);

    // Any thread.
    void post(std::function<void()> job);
    // The target's thread, before the target is destroyed.
    void close();

private:
    explicit MainQueue(QObject* target) : target_(target) {}
    void runNext();

    std::mutex lock_;
    QObject* target_;
    std::deque<std::function<void()>> jobs_;
};

}  // namespace korv
