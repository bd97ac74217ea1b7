#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace korv {

// Hands work from any thread to the thread of one object, in the order it
// was posted; the one way work reaches the owner's thread, from its
// background jobs and from the owner itself when it defers a step.
// Posted work runs only while the owner's event loop runs and the queue is
// open. The owner closes it before it goes, at the latest as the program
// quits: work still waiting then, and work posted after, is dropped without
// running (its captures are destroyed). So a posted job only tells the
// owner: whatever must outlive a quit (the files, the stored setting, the
// release of the game files' lock) is done by the job itself before it
// posts, and the quit's drain of the background jobs gives it the time.
// The work itself passes through a standard mutex that the receiving side
// takes before it touches anything, which keeps the hand-over visible to
// the thread sanitizer (Qt's own event queue is not instrumented).
class MainQueue {
public:
    static std::shared_ptr<MainQueue> create(QObject* target);

    // Any thread; never runs job inside the call.
    void post(std::function<void()> job);
    // The target's thread, before the target is destroyed: drops what waits.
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
