// Loaded into a window program with LD_PRELOAD: watches its Qt Quick window
// and, after the first frame, either ends the process at once (KORV_PROBE
// "first-frame", so that the process's run time is its start to first frame)
// or (KORV_PROBE "idle") lets it settle, then prints its resident memory and
// the CPU time it uses over ten idle seconds, and ends it.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <QCoreApplication>
#include <QPlatformSurfaceEvent>
#include <QQuickWindow>
#include <QTimer>

namespace {

long cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

long residentKibibytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

void measureIdle()
{
    QTimer::singleShot(3000, [] {
        const long before = cpuMilliseconds();
        QTimer::singleShot(10000, [before] {
            std::printf("rss-kib %ld\nidle-cpu-ms %ld\n", residentKibibytes(), cpuMilliseconds() - before);
            std::fflush(stdout);
            _exit(0);
        });
    });
}

// Runs in the thread that presented the frame, as it is presented: the
// window's own reaction to its first frame does not count.
void firstFrame()
{
    if (qgetenv("KORV_PROBE") != "idle")
        _exit(0);
    QMetaObject::invokeMethod(QCoreApplication::instance(), &measureIdle, Qt::QueuedConnection);
}

// Connects to each Qt Quick window as its surface is made, before it draws.
class WindowWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
            if (auto* window = qobject_cast<QQuickWindow*>(object))
                connect(window, &QQuickWindow::frameSwapped, this, &firstFrame,
                        Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
        }
        return false;
    }
};

void watch() { QCoreApplication::instance()->installEventFilter(new WindowWatcher(QCoreApplication::instance())); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watch)
