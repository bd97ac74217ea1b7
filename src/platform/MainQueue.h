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
// The work itself passes through a standard mutex that the receiving side
// takes before it touches anything, which keeps the hand-over visible to
// the thread sanitizer (Qt's own event queue is not instrumented).
class MainQueue {
public:
    static std::shared_ptr<MainQueue> create(QObject* target);

    // Any thread.
    void post(std::function<void()> job);
    // The target's thread, before the target is destroyed.
    void close();

private:
    class Receiver;

    MainQueue() = default;
    void runNext();

    std::mutex lock_;
    Receiver* receiver_ = nullptr;  // a child of the target, on its thread
    std::deque<std::function<void()>> jobs_;
};

}  // namespace korv
