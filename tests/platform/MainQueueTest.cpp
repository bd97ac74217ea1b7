// The one way to the main thread: posted work runs there in order, and
// nothing of it runs once the owner has closed its queue.
#include <QtTest>

#include <chrono>
#include <future>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include "Background.h"
#include "MainQueue.h"

using namespace korv;
using namespace std::chrono_literals;

class MainQueueTest : public QObject {
    Q_OBJECT

private slots:
    void workRunsOnTheOwnersThreadInTheOrderPosted();
    void closingDropsWhatWaitsAndWhatComesAfter();
    void aJobThatEndsDuringTheQuitsDrainDoesItsOwnPartOnly();
};

void MainQueueTest::workRunsOnTheOwnersThreadInTheOrderPosted()
{
    QObject owner;
    auto queue = MainQueue::create(&owner);
    constexpr int threads = 4;
    constexpr int jobs = 200;
    std::vector<std::vector<int>> ran(threads);
    bool offTheOwnersThread = false;
    std::vector<std::jthread> posters;
    for (int t = 0; t < threads; ++t)
        posters.emplace_back([&, t] {
            for (int n = 0; n < jobs; ++n)
                queue->post([&, t, n] {
                    offTheOwnersThread |= QThread::currentThread() != owner.thread();
                    ran[t].push_back(n);
                });
        });
    posters.clear();
    bool ranInside = false;
    queue->post([&ranInside] { ranInside = true; });
    QVERIFY(!ranInside);
    QTRY_VERIFY(ranInside);
    std::vector<int> inOrder(jobs);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    for (const std::vector<int>& one : ran)
        QCOMPARE(one, inOrder);
    QVERIFY(!offTheOwnersThread);
    queue->close();
}

void MainQueueTest::closingDropsWhatWaitsAndWhatComesAfter()
{
    QObject owner;
    auto queue = MainQueue::create(&owner);
    auto captured = std::make_shared<int>(0);
    int ran = 0;
    queue->post([&ran, captured] { ++ran; });
    queue->close();
    QCOMPARE(captured.use_count(), 1);  // the waiting job is gone, with what it held
    queue->post([&ran, captured] { ++ran; });
    QCOMPARE(captured.use_count(), 1);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(ran, 0);
}

// As at quit: the owner goes while a job runs, the program waits for the
// job, which finishes its own work; its posted end is dropped.
void MainQueueTest::aJobThatEndsDuringTheQuitsDrainDoesItsOwnPartOnly()
{
    Background background;
    std::promise<void> go;
    std::promise<void> worked;
    std::future<void> work = worked.get_future();
    bool told = false;
    {
        QObject owner;
        auto queue = MainQueue::create(&owner);
        background.start([queue, started = go.get_future().share(), &worked, &told] {
            started.wait();
            worked.set_value();
            queue->post([&told] { told = true; });
        });
        queue->close();
    }
    go.set_value();
    QVERIFY(background.drain(1min));
    QCOMPARE(work.wait_for(0s), std::future_status::ready);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!told);
}

QTEST_GUILESS_MAIN(MainQueueTest)
#include "MainQueueTest.moc"
