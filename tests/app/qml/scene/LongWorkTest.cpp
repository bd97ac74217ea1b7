// Long work seen from outside the window, against a stand-in dock and a
// stand-in notification service on a private session bus: the fraction on
// the launcher icon while work runs, one notification at its end when the
// window is not the active one, and nothing failing without the services.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QtTest>

#include "DesktopNotifications.h"
#include "LauncherProgress.h"
#include "WindowRig.h"
#include "app/scene/AppIdentity.h"
#include "app/scene/LongWorkReporter.h"

using namespace korv;
using namespace korv::test;

namespace {

const QString notificationsName = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");

// What docks and task managers read: the LauncherEntry updates on the bus.
class StandInDock : public QObject {
    Q_OBJECT

public:
    struct Update {
        QString app;
        QVariantMap properties;
    };

    explicit StandInDock(QDBusConnection bus)
    {
        bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"),
                    this, SLOT(update(QString, QVariantMap)));
    }

    QList<Update> updates;

public slots:
    void update(const QString& app, const QVariantMap& properties) { updates.append({app, properties}); }
};

// A notification service that shows nothing and remembers what it was asked.
class StandInNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown {
        QString app;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    QList<Shown> shown;
    int asked = 0;

public slots:
    QStringList GetCapabilities()
    {
        ++asked;
        return capabilities;
    }
    uint Notify(const QString& app, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int)
    {
        shown.append({app, icon, summary, body, actions, hints});
        return uint(shown.size());
    }
    // Answered once every call made before it has been.
    void RoundTrip() {}
};

// The stand-ins on a connection of their own, as other programs would be.
class StandInDesktop {
public:
    StandInDesktop() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("desktop")))
    {
        bus_.registerObject(notificationsPath, &notifications, QDBusConnection::ExportAllSlots);
        bus_.registerService(notificationsName);
    }
    ~StandInDesktop()
    {
        bus_.unregisterService(notificationsName);
        bus_.unregisterObject(notificationsPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    }
    StandInDesktop(const StandInDesktop&) = delete;
    StandInDesktop& operator=(const StandInDesktop&) = delete;

    bool serving() const { return bus_.isConnected() && bus_.interface()->isServiceRegistered(notificationsName); }

    // What the notification service says when the user clicks or closes one.
    void send(const QString& signal, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createSignal(notificationsPath, notificationsName, signal);
        message.setArguments(arguments);
        bus_.send(message);
    }

private:
    QDBusConnection bus_;

public:
    StandInNotifications notifications;
    StandInDock dock{bus_};
};

// Waits until the stand-in has answered everything the application sent
// before, and what those answers made it send.
bool settled()
{
    for (int i = 0; i < 2; ++i) {
        QDBusPendingCallWatcher call(QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
            notificationsName, notificationsPath, notificationsName, QStringLiteral("RoundTrip"))));
        QSignalSpy answered(&call, &QDBusPendingCallWatcher::finished);
        if (!answered.wait(10000) || call.isError())
            return false;
    }
    return true;
}

// The window, the scene's reporter over its model, and a window of another
// application that can take the focus from it.
struct Scene {
    // Opens the window with the reporter on it.
    bool open()
    {
        if (!rig.open())
            return false;
        reporter = std::make_unique<LongWorkReporter>(*rig.model, *rig.window(), launcher, notifications);
        return true;
    }

    // Gives the focus to the window or to another one.
    bool activate(bool windowActive)
    {
        QWindow* front = windowActive ? static_cast<QWindow*>(rig.window()) : &elsewhere;
        front->show();
        front->requestActivate();
        return QTest::qWaitForWindowActive(front);
    }

    WindowRig rig;
    QWindow elsewhere;
    LauncherProgress launcher{AppIdentity::desktopId()};
    DesktopNotifications notifications{AppIdentity::displayName(), AppIdentity::desktopId(),
                                       [this] { rig.activation->bringToFront({}); }};
    std::unique_ptr<LongWorkReporter> reporter;
};

enum class Work { Import, Move, SteamDownload, FailedSteamDownload };

// Lays out what the work needs, before the window opens: a copy to import,
// game files to move, a depot to download.
bool prepare(Work work, Scene& scene, const TempDir& scratch)
{
    switch (work) {
    case Work::Import:
        makeCollection(scratch / "copy");
        return scene.rig.refreshed();
    case Work::Move:
        std::filesystem::create_directories(scratch / "moved");
        return scene.rig.installGame();
    case Work::FailedSteamDownload:
        qputenv("FAKE_DEPOT_MODE", "notowned");
        [[fallthrough]];
    case Work::SteamDownload:
        makeCollection(scratch / "depot");
        useStandInDownloader(scratch / "depot");
        return scene.rig.refreshed();
    }
    return false;
}

// Starts the work; true once it runs.
bool begin(Work work, Scene& scene, const TempDir& scratch)
{
    AppModel& model = *scene.rig.model;
    switch (work) {
    case Work::Import:
        model.add({fileUrl(scratch / "copy")});
        return bool(model.status());
    case Work::Move:
        scene.rig.dialog->answer = fileUrl(scratch / "moved");
        model.chooseGameFolder();
        return bool(model.status());
    case Work::SteamDownload:
    case Work::FailedSteamDownload:
        model.startSteam();
        return model.steamRunning();
    }
    return false;
}

// Prepares the work, opens the window, gives the focus to it or to another
// window, and starts the work.
bool startWork(Work work, Scene& scene, const TempDir& scratch, bool windowActive)
{
    return prepare(work, scene, scratch) && scene.open() && scene.activate(windowActive) && begin(work, scene, scratch);
}

// Waits until the work has ended and the model shows how; that text.
QString outcome(Work work, AppModel& model)
{
    if (work == Work::FailedSteamDownload) {
        QSignalSpy failed(&model, &AppModel::steamErrorChanged);
        return model.steamError().isEmpty() && !failed.wait(60000) ? QString() : model.steamError();
    }
    QSignalSpy ended(&model, &AppModel::messageChanged);
    return ended.wait(60000) && model.message() ? model.message()->text : QString();
}

}  // namespace

Q_DECLARE_METATYPE(Work)

class LongWorkTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void launcherShowsTheFractionUntilTheEnd_data();
    void launcherShowsTheFractionUntilTheEnd();
    void oneNotificationWhenTheWindowIsNotActive_data();
    void oneNotificationWhenTheWindowIsNotActive();
    void clickingTheNotificationBringsTheWindowBack_data();
    void clickingTheNotificationBringsTheWindowBack();
    void bodyIsEscapedWhereTheServiceReadsMarkup_data();
    void bodyIsEscapedWhereTheServiceReadsMarkup();
    void workEndsWellWithNoServiceThere();

private:
    bool needsBus() const { return QTest::currentTestFunction() != QByteArray("workEndsWellWithNoServiceThere"); }

    std::unique_ptr<TempDir> scratch_;
    // The dock and the notification service, for all but the case without.
    std::unique_ptr<StandInDesktop> desktop_;
};

void LongWorkTest::init()
{
    scratch_ = std::make_unique<TempDir>();
    if (!needsBus())
        return;
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run on a private session bus (dbus-run-session)");
    desktop_ = std::make_unique<StandInDesktop>();
    QVERIFY(desktop_->serving());
}

void LongWorkTest::cleanup()
{
    desktop_.reset();
    scratch_.reset();
    qunsetenv("FAKE_DEPOT_MODE");
}

void LongWorkTest::launcherShowsTheFractionUntilTheEnd_data()
{
    QTest::addColumn<Work>("work");
    QTest::addColumn<bool>("fraction");
    QTest::newRow("import") << Work::Import << true;
    QTest::newRow("move") << Work::Move << false;  // a move's length is not known
    QTest::newRow("Steam download") << Work::SteamDownload << true;
}

void LongWorkTest::launcherShowsTheFractionUntilTheEnd()
{
    QFETCH(Work, work);
    QFETCH(bool, fraction);
    Scene scene;
    QVERIFY(startWork(work, scene, *scratch_, true));
    QVERIFY(!outcome(work, *scene.rig.model).isEmpty());
    QVERIFY(settled());

    const QList<StandInDock::Update>& updates = desktop_->dock.updates;
    for (const StandInDock::Update& update : updates)
        QCOMPARE(update.app, QStringLiteral("application://app.korrathlumivar.KorrathLumivarMac.desktop"));
    if (!fraction) {
        QCOMPARE(updates.size(), 0);
        return;
    }
    // The tool's fractions do not always rise; the launcher shows them as
    // the window does.
    QVERIFY(updates.size() >= 2);
    bool partway = false;
    for (qsizetype i = 0; i + 1 < updates.size(); ++i) {
        const QVariantMap& shown = updates[i].properties;
        QCOMPARE(shown.value(QStringLiteral("progress-visible")), QVariant(true));
        const double progress = shown.value(QStringLiteral("progress")).toDouble();
        QVERIFY2(progress >= 0 && progress <= 1, qPrintable(QString::number(progress)));
        partway = partway || (progress > 0 && progress < 1);
    }
    QVERIFY(partway);
    QCOMPARE(updates.last().properties.value(QStringLiteral("progress-visible")), QVariant(false));
}

void LongWorkTest::oneNotificationWhenTheWindowIsNotActive_data()
{
    QTest::addColumn<Work>("work");
    QTest::addColumn<bool>("windowActive");
    const QList<std::pair<const char*, Work>> works{{"import", Work::Import},
                                                    {"move", Work::Move},
                                                    {"Steam download", Work::SteamDownload},
                                                    {"failed Steam download", Work::FailedSteamDownload}};
    for (const auto& [name, work] : works) {
        QTest::addRow("%s, window behind another", name) << work << false;
        QTest::addRow("%s, window active", name) << work << true;
    }
}

void LongWorkTest::oneNotificationWhenTheWindowIsNotActive()
{
    QFETCH(Work, work);
    QFETCH(bool, windowActive);
    Scene scene;
    QVERIFY(startWork(work, scene, *scratch_, windowActive));
    const QString text = outcome(work, *scene.rig.model);
    QVERIFY(!text.isEmpty());
    if (!windowActive)
        QTRY_COMPARE(desktop_->notifications.shown.size(), 1);
    QVERIFY(scene.rig.settle());
    QVERIFY(settled());

    if (windowActive) {
        QCOMPARE(desktop_->notifications.asked, 0);
        QCOMPARE(desktop_->notifications.shown.size(), 0);
        return;
    }
    QCOMPARE(desktop_->notifications.shown.size(), 1);
    const StandInNotifications::Shown& shown = desktop_->notifications.shown.first();
    QCOMPARE(shown.app, QStringLiteral("Korrath Lumivar for Mac"));
    QCOMPARE(shown.summary, QStringLiteral("Korrath Lumivar for Mac"));
    QCOMPARE(shown.body, text);
    QCOMPARE(shown.icon, QStringLiteral("app.korrathlumivar.KorrathLumivarMac"));
    QCOMPARE(shown.hints.value(QStringLiteral("desktop-entry")).toString(),
             QStringLiteral("app.korrathlumivar.KorrathLumivarMac"));
    QVERIFY(shown.actions.contains(QStringLiteral("default")));
}

void LongWorkTest::clickingTheNotificationBringsTheWindowBack_data()
{
    QTest::addColumn<bool>("closedFirst");
    QTest::addColumn<uint>("offset");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("broughtBack");
    QTest::newRow("ours clicked") << false << 0u << "default" << 1;
    QTest::newRow("another program's clicked") << false << 1u << "default" << 0;
    QTest::newRow("another action of ours") << false << 0u << "Show" << 0;
    QTest::newRow("ours clicked after it closed") << true << 0u << "default" << 0;
}

void LongWorkTest::clickingTheNotificationBringsTheWindowBack()
{
    QFETCH(bool, closedFirst);
    QFETCH(uint, offset);
    QFETCH(QString, action);
    QFETCH(int, broughtBack);
    Scene scene;
    QVERIFY(startWork(Work::Import, scene, *scratch_, false));
    QVERIFY(!outcome(Work::Import, *scene.rig.model).isEmpty());
    QTRY_COMPARE(desktop_->notifications.shown.size(), 1);
    QVERIFY(settled());

    const uint id = uint(desktop_->notifications.shown.size());  // the stand-in's numbering
    if (closedFirst)
        desktop_->send(QStringLiteral("NotificationClosed"), {id, 2u});
    desktop_->send(QStringLiteral("ActionInvoked"), {id + offset, action});
    QVERIFY(settled());
    QCOMPARE(scene.rig.activation->count, broughtBack);
}

void LongWorkTest::bodyIsEscapedWhereTheServiceReadsMarkup_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body");
    const QString text = QStringLiteral("The game files are now in /home/ana/Games & <Saves>.");
    QTest::newRow("plain text") << QStringList{"actions", "body"} << text;
    QTest::newRow("markup") << QStringList{"actions", "body", "body-markup"}
                            << QStringLiteral("The game files are now in /home/ana/Games &amp; &lt;Saves&gt;.");
}

void LongWorkTest::bodyIsEscapedWhereTheServiceReadsMarkup()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, body);
    desktop_->notifications.capabilities = capabilities;
    DesktopNotifications notifications(AppIdentity::displayName(), AppIdentity::desktopId(), [] {});
    notifications.notify(AppIdentity::displayName(),
                         QStringLiteral("The game files are now in /home/ana/Games & <Saves>."));
    QTRY_COMPARE(desktop_->notifications.shown.size(), 1);
    QCOMPARE(desktop_->notifications.shown.first().body, body);
}

// With no dock and no notification service on the bus, or no bus at all
// (the suite runs this case once more without one), the work ends as ever.
void LongWorkTest::workEndsWellWithNoServiceThere()
{
    Scene scene;
    QVERIFY(startWork(Work::Import, scene, *scratch_, false));
    QVERIFY(!outcome(Work::Import, *scene.rig.model).isEmpty());
    QCOMPARE(scene.rig.model->message()->kind, Message::Kind::Info);
    QVERIFY(scene.rig.settle());
    QVERIFY(scene.rig.model->state().anyReady());
}

KORV_WINDOW_TEST_MAIN(LongWorkTest)
#include "LongWorkTest.moc"
