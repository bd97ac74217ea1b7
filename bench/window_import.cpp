// An import started through the window: the real views over the real model,
// offscreen, with the collection folder dropped on the drop zone as a file
// manager drops it. Prints how long the import took until its data was on
// disk, the main thread's longest stall (the largest lateness of a 10 ms
// timer) and how progress reached the screen.
// The game files must be placed with KORV_HOME.
//
//   window_import FOLDER
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include "QtSettingsStore.h"
#include "app/DesktopServices.h"
#include "app/MainWindow.h"
#include "app/model/AppModel.h"
#include "core/gamedata/Places.h"

using namespace korv;
using Clock = std::chrono::steady_clock;

namespace {

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The largest lateness of a timer that should fire every 10 ms.
class StallMeter {
public:
    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(interval);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            worst_ = std::max(worst_, now - last_ - interval);
            last_ = now;
        });
    }
    void start()
    {
        last_ = Clock::now();
        timer_.start();
    }
    void stop() { timer_.stop(); }
    Clock::duration worst() const { return worst_; }

private:
    static constexpr std::chrono::milliseconds interval{10};
    QTimer timer_;
    Clock::time_point last_;
    Clock::duration worst_{};
};

// How progress reached the screen: the longest wait between two frames that
// showed a new value of the bar, from the first such frame to the last; the
// longest wait between two reports reaching the model (the importer's share);
// and the longest time from a report to the frame that showed it.
class ProgressOnScreen {
public:
    ProgressOnScreen(QQuickWindow& window, QQuickItem& bar, const AppModel& model)
    {
        QObject::connect(&model, &AppModel::progressChanged, [this, &model] {
            if (!model.progress())
                return;
            const Clock::time_point now = Clock::now();
            if (reportAt_ != Clock::time_point())
                worstReportGap_ = std::max(worstReportGap_, now - reportAt_);
            reportAt_ = now;
            if (unshownSince_ == Clock::time_point())
                unshownSince_ = now;
        });
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this, &bar] {
            const double shown = bar.isVisible() ? bar.property("value").toDouble() : -1;
            if (shown < 0 || shown == last_)
                return;
            const Clock::time_point now = Clock::now();
            if (last_ >= 0)
                worstFrameGap_ = std::max(worstFrameGap_, now - lastAt_);
            if (unshownSince_ != Clock::time_point())
                worstLatency_ = std::max(worstLatency_, now - unshownSince_);
            unshownSince_ = {};
            last_ = shown;
            lastAt_ = now;
            ++frames_;
        });
    }
    Clock::duration worstFrameGap() const { return worstFrameGap_; }
    Clock::duration worstReportGap() const { return worstReportGap_; }
    Clock::duration worstLatency() const { return worstLatency_; }
    int frames() const { return frames_; }

private:
    double last_ = -1;
    Clock::time_point lastAt_, reportAt_, unshownSince_;
    Clock::duration worstFrameGap_{}, worstReportGap_{}, worstLatency_{};
    int frames_ = 0;
};

void drop(QQuickWindow& window, QQuickItem& zone, const QUrl& folder)
{
    QMimeData data;
    data.setUrls({folder});
    const QPointF at = zone.mapToScene(QPointF(zone.width() / 2, zone.height() / 2));
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent dropped(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &dropped);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: window_import FOLDER\n", stderr);
        return 2;
    }
    Places::useSettings(std::make_shared<QtSettingsStore>());
    QApplication application(argc, argv);
    AppModel model(desktopServices(std::make_shared<Background>()));
    MainWindow scene;
    QQuickWindow* window = scene.create(model);
    auto* zone = window ? window->findChild<QQuickItem*>(QStringLiteral("dropZone")) : nullptr;
    auto* bar = window ? window->findChild<QQuickItem*>(QStringLiteral("busyBar")) : nullptr;
    if (!zone || !bar) {
        std::fputs("the window did not load\n", stderr);
        return 1;
    }

    StallMeter stalls;
    ProgressOnScreen progress(*window, *bar, model);
    Clock::time_point started;
    // The import has ended when its banner is up.
    QObject::connect(&model, &AppModel::messageChanged, [&] {
        if (!model.message())
            return;
        stalls.stop();
        sync();
        const Clock::duration took = Clock::now() - started;
        std::printf("import %.3f s\nlongest stall %.1f ms\n", milliseconds(took) / 1000, milliseconds(stalls.worst()));
        std::printf("longest wait for progress on screen %.1f ms (%d frames)\n", milliseconds(progress.worstFrameGap()),
                    progress.frames());
        std::printf("longest wait between reports %.1f ms\nlongest report to screen %.1f ms\n",
                    milliseconds(progress.worstReportGap()), milliseconds(progress.worstLatency()));
        std::printf("banner %s\n", qPrintable(model.message()->text));
        QCoreApplication::quit();
    });
    // Dropped once the window is on screen and the first state is shown.
    QObject::connect(&model, &AppModel::refreshed, [&] {
        if (started != Clock::time_point())
            return;
        stalls.start();
        started = Clock::now();
        drop(*window, *zone, QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    });
    return application.exec();
}
