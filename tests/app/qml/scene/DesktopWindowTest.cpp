// The real program's window under a real window manager on a display of the
// test's own: its title and window class, the size limits the window manager
// keeps, and one window per session however often the program starts, with
// a word and a window of its own when the name's holder does not answer.
#include <signal.h>

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "ModelRig.h"
#include "Program.h"
#include "XSession.h"
#include "app/scene/AppIdentity.h"

using namespace korv::test;

namespace {

const QString title = QStringLiteral("Korrath Lumivar for Mac");
constexpr int windowTimeoutMs = 60000;
// A start that waited on a holder that does not answer took the bus's own
// 25 s; a bounded one says so well before.
constexpr int unansweredTimeoutMs = 15000;
const QString unanswered = QStringLiteral("No running Korrath Lumivar for Mac answered on the session bus (");

// The value of key in the desktop entry the build made.
QString desktopEntryValue(const QString& key)
{
    QFile entry(QStringLiteral(KORV_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression line(u'^' + QRegularExpression::escape(key) + QStringLiteral("=(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(entry.readAll())).captured(1);
}

// A process stopped (SIGSTOP) for the object's life, as a debugger or a
// hung machine would hold it.
class Stopped {
public:
    explicit Stopped(qint64 process) : process_(pid_t(process)) { kill(process_, SIGSTOP); }
    ~Stopped() { kill(process_, SIGCONT); }
    Stopped(const Stopped&) = delete;
    Stopped& operator=(const Stopped&) = delete;

private:
    pid_t process_;
};

// Holds the application's name on the session bus for the object's life,
// as a program that is not this one would: it serves nothing there.
class ForeignHolder {
public:
    ForeignHolder() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)) {}
    ~ForeignHolder() { QDBusConnection::disconnectFromBus(name); }
    ForeignHolder(const ForeignHolder&) = delete;
    ForeignHolder& operator=(const ForeignHolder&) = delete;

    bool hold() { return bus_.registerService(korv::AppIdentity::desktopId()); }

private:
    static inline const QString name = QStringLiteral("foreign-holder");
    QDBusConnection bus_;
};

// Waits until exactly one window with the application's title shows, and
// returns it; empty when none shows in time.
QString theWindow(const XSession& session)
{
    QString window;
    (void)QTest::qWaitFor(
        [&] {
            const QStringList windows = session.windowsTitled(title);
            window = windows.size() == 1 ? windows.first() : QString();
            return !window.isEmpty();
        },
        windowTimeoutMs);
    return window;
}

}  // namespace

class DesktopWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowIsTheDesktopEntrys();
    void windowManagerKeepsTheSizeLimits_data();
    void windowManagerKeepsTheSizeLimits();
    void secondStartBringsTheFirstWindowToTheFront();
    void startsAtOnceLeaveOneWindow();
    void startOpensItsOwnWindowWhenTheHolderDoesNotAnswer_data();
    void startOpensItsOwnWindowWhenTheHolderDoesNotAnswer();
    void secondStartEndsItsStartupNotification();

private:
    std::unique_ptr<XSession> session_;
};

void DesktopWindowTest::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run on a private session bus (dbus-run-session)");
}

void DesktopWindowTest::init()
{
    session_ = std::make_unique<XSession>();
    QVERIFY(session_->start());
}

void DesktopWindowTest::cleanup() { session_.reset(); }

// The title, the ideal size, and the window class that the desktop entry
// names, so that the desktop groups the window with its launcher.
void DesktopWindowTest::windowIsTheDesktopEntrys()
{
    Program program(session_->environment());
    const QString window = theWindow(*session_);
    QVERIFY(!window.isEmpty());
    QCOMPARE(session_->size(window), QSize(620, 640));
    const QString windowClass = desktopEntryValue(QStringLiteral("StartupWMClass"));
    QCOMPARE(windowClass, title);
    QCOMPARE(session_->windowsOfClass(windowClass), QStringList{window});
    // The window manager gives it the focus once it has framed it.
    QTRY_COMPARE(session_->activeWindow(), window);
}

void DesktopWindowTest::windowManagerKeepsTheSizeLimits_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("given");
    QTest::newRow("smaller both ways") << QSize(300, 300) << QSize(560, 580);
    QTest::newRow("narrower only") << QSize(500, 700) << QSize(560, 700);
    QTest::newRow("lower only") << QSize(700, 500) << QSize(700, 580);
    QTest::newRow("the minimum") << QSize(560, 580) << QSize(560, 580);
    QTest::newRow("larger, no maximum") << QSize(1200, 1000) << QSize(1200, 1000);
}

void DesktopWindowTest::windowManagerKeepsTheSizeLimits()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, given);
    Program program(session_->environment());
    const QString window = theWindow(*session_);
    QVERIFY(!window.isEmpty());
    const QSize ideal = session_->size(window);
    QCOMPARE(ideal, QSize(620, 640));
    QVERIFY(session_->requestSize(window, asked));
    QTRY_VERIFY(session_->size(window) != ideal);
    QCOMPARE(session_->size(window), given);
}

// The first window, minimized, comes back in front; the second start leaves
// with status 0 and no window of its own.
void DesktopWindowTest::secondStartBringsTheFirstWindowToTheFront()
{
    Program first(session_->environment());
    const QString window = theWindow(*session_);
    QVERIFY(!window.isEmpty());
    QTRY_COMPARE(session_->activeWindow(), window);
    QVERIFY(session_->minimize(window));
    QTRY_VERIFY(session_->windowsTitled(title).isEmpty());

    Program second(session_->environment());
    QVERIFY(second.process().waitForFinished(windowTimeoutMs));
    QVERIFY(second.exitedWell());
    QCOMPARE(theWindow(*session_), window);
    QTRY_COMPARE(session_->activeWindow(), window);
    QCOMPARE(session_->windowsTitled(title), QStringList{window});
    QVERIFY(first.running());
}

// Two starts at the same moment, the first not yet up: one of them opens
// the window and the other leaves with status 0.
void DesktopWindowTest::startsAtOnceLeaveOneWindow()
{
    Program one(session_->environment());
    Program other(session_->environment());
    QTRY_VERIFY_WITH_TIMEOUT(!one.running() || !other.running(), windowTimeoutMs);
    QVERIFY(one.exitedWell() || other.exitedWell());
    QVERIFY(one.running() || other.running());
    const QString window = theWindow(*session_);
    QVERIFY(!window.isEmpty());
    QCOMPARE(session_->windowsTitled(title), QStringList{window});
}

void DesktopWindowTest::startOpensItsOwnWindowWhenTheHolderDoesNotAnswer_data()
{
    QTest::addColumn<bool>("stoppedFirst");
    QTest::newRow("a first start that is stopped") << true;
    QTest::newRow("the name held by another program") << false;
}

// The start says why on standard error, opens a window of its own and keeps
// it; a first start's window stays as it was.
void DesktopWindowTest::startOpensItsOwnWindowWhenTheHolderDoesNotAnswer()
{
    QFETCH(bool, stoppedFirst);
    std::optional<Program> first;
    std::optional<Stopped> stopped;
    ForeignHolder foreign;
    if (stoppedFirst) {
        first.emplace(session_->environment());
        QVERIFY(!theWindow(*session_).isEmpty());
        stopped.emplace(first->id());
    } else {
        QVERIFY(foreign.hold());
    }
    const int windowsBefore = int(session_->windowsTitled(title).size());

    Program start(session_->environment());
    QTRY_VERIFY_WITH_TIMEOUT(start.errors().contains(unanswered), unansweredTimeoutMs);
    QVERIFY2(start.errors().endsWith(QStringLiteral("): opening a new window.\n")), qPrintable(start.errors()));
    QTRY_VERIFY_WITH_TIMEOUT(session_->windowsTitled(title).size() == windowsBefore + 1, windowTimeoutMs);
    QVERIFY(start.running());
}

// The first start, asked to come forward by a start from a launcher, ends
// that launch's startup notification, so the launcher stops showing it as
// starting; the second start leaves.
void DesktopWindowTest::secondStartEndsItsStartupNotification()
{
    Program first(session_->environment());
    QVERIFY(!theWindow(*session_).isEmpty());
    QVERIFY(session_->listenForStartupMessages());

    const QString startupId = QStringLiteral("korv-test-launch-42_TIME0");
    QProcessEnvironment launched = session_->environment();
    launched.insert(QStringLiteral("DESKTOP_STARTUP_ID"), startupId);
    Program second(launched);
    QVERIFY(second.process().waitForFinished(windowTimeoutMs));
    QVERIFY(second.exitedWell());
    QStringList messages;
    QTRY_VERIFY((messages += session_->startupMessages()).contains(QStringLiteral("remove: ID=\"") + startupId + u'"'));
    QCOMPARE(session_->windowsTitled(title).size(), 1);
}

KORV_TEST_MAIN_WITH(QCoreApplication, DesktopWindowTest)
#include "DesktopWindowTest.moc"
