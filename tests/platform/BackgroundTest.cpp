// The owner of background jobs: draining waits for what runs, up to a bound.
#include <QtTest>

#include <atomic>
#include <chrono>
#include <future>

#include "Background.h"

using namespace korv;
using namespace std::chrono_literals;

class BackgroundTest : public QObject {
    Q_OBJECT

private slots:
    void drainWaitsForEveryJob();
    void drainGivesUpAtTheBound();
    void jobsMayOutliveTheOwner();
};

void BackgroundTest::drainWaitsForEveryJob()
{
    Background background;
    std::atomic<int> ended = 0;
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    // The jobs wait on one shared future, so none can count before go is set; setting it after
    // drain would leave drain waiting out its whole minute.
    for (int i = 0; i < 4; ++i)
        background.start([started, &ended] {
            started.wait();
            ++ended;
        });
    go.set_value();
    QVERIFY(background.drain(1min));
    QCOMPARE(ended.load(), 4);
}

void BackgroundTest::drainGivesUpAtTheBound()
{
    Background background;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    background.start([released] { released.wait(); });
    // The job cannot end before release is set, so this drain must run into its bound. The second
    // drain then shows that giving up has not lost track of the job.
    QVERIFY(!background.drain(10ms));
    release.set_value();
    QVERIFY(background.drain(1min));
}

void BackgroundTest::jobsMayOutliveTheOwner()
{
    std::promise<void> release;
    // The job holds its own share of the promise, so setting it stays valid even if the test has
    // already returned.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    {
        Background background;
        background.start([released = release.get_future().share(), done] {
            released.wait();
            done->set_value();
        });
    }
    // Set only after background is gone, so the job is certain to be unfinished at that moment; a
    // destructor that waited for it would hang.
    release.set_value();
    QCOMPARE(ended.wait_for(1min), std::future_status::ready);
}

QTEST_GUILESS_MAIN(BackgroundTest)
#include "BackgroundTest.moc"
