// The desktop's reduce-motion setting, against a stand-in settings portal on
// a private session bus (the test runs under dbus-run-session), and the
// update badge that follows it.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "WindowRig.h"
#include "app/QmlModule.h"
#include "app/qml/theme/ReduceMotion.h"

using namespace korv;

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
// The same text as the Q_CLASSINFO of StandInPortal, which can only take a literal. Read is
// exported under that one and SettingChanged is sent under this one, so both have to name one
// interface.
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");

}  // namespace

// Answers Read as the settings portal does (the value in a second variant),
// and announces changes with SettingChanged.
class StandInPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit StandInPortal(bool animations) : animations_(animations)
    {
        // The object goes on the bus before the service name does, so whoever sees the name appear
        // already finds Read behind it.
        QVERIFY(bus_.registerObject(portalPath, this, QDBusConnection::ExportAllSlots));
        QVERIFY(bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }
    ~StandInPortal()
    {
        // The connection is kept by its name and outlives this object, so the service name has to
        // be given back here for the next test's portal to claim it.
        bus_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        bus_.unregisterObject(portalPath);
    }

    void announce(const QString& group, const QString& key, bool value)
    {
        // Stored before the signal goes out, so a Read that follows agrees with what was
        // announced.
        if (key == QStringLiteral("enable-animations"))
            animations_ = value;
        QDBusMessage signal =
            QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
        // Wrapped so that the third argument travels as a D-Bus variant; a plain bool would give
        // the signal another signature.
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        QVERIFY(bus_.send(signal));
    }

public slots:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        // An unknown key gets an empty string in the same double wrapping, a valid reply that
        // holds no bool.
        if (group != interfaceGroup || key != QStringLiteral("enable-animations"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(animations_)));
    }

private:
    // A connection apart from the one sessionBus() shares, so the portal has an identity of its
    // own on the bus. Asking for the same name again gives back the connection already open.
    QDBusConnection bus_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
    bool animations_;
};

class ReduceMotionTest : public QObject {
    Q_OBJECT

private slots:
    // A failure here keeps the other tests from running, so a missing bus is reported once, not as
    // a series of timeouts.
    void initTestCase() { QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session"); }
    void readsTheSettingAtStart();
    void followsTheSettingAsItChanges();
    void theBadgeRestsAtTheWeakGlowWhileMotionIsReduced();
};

// Animations off reads as motion reduced: the portal holds false and reduced() has to become true.
void ReduceMotionTest::readsTheSettingAtStart()
{
    StandInPortal portal(false);
    ReduceMotion setting;
    // Attached after construction, so the test relies on the portal's answer arriving later,
    // through the event loop that wait() runs.
    QSignalSpy changed(&setting, &ReduceMotion::reducedChanged);
    QVERIFY(changed.wait(10000));
    QVERIFY(setting.reduced());
}

void ReduceMotionTest::followsTheSettingAsItChanges()
{
    // Starts with animations on, so that only the last of the three signals below should turn
    // reduced() to true.
    StandInPortal portal(true);
    ReduceMotion setting;
    QSignalSpy changed(&setting, &ReduceMotion::reducedChanged);
    // Changes of other keys and groups go by; the portal's signals arrive in order.
    portal.announce(interfaceGroup, QStringLiteral("gtk-theme"), false);
    portal.announce(QStringLiteral("org.example.other"), QStringLiteral("enable-animations"), false);
    portal.announce(interfaceGroup, QStringLiteral("enable-animations"), false);
    QVERIFY(changed.wait(10000));
    // The two unrelated signals were delivered before the one that counted, so a single change
    // shows that neither had an effect.
    QCOMPARE(changed.size(), 1);
    QVERIFY(setting.reduced());

    portal.announce(interfaceGroup, QStringLiteral("enable-animations"), true);
    QVERIFY(changed.wait(10000));
    QVERIFY(!setting.reduced());
}

void ReduceMotionTest::theBadgeRestsAtTheWeakGlowWhileMotionIsReduced()
{
    StandInPortal portal(false);
    QQmlEngine engine;
    registerQmlModule(engine);
    QQmlComponent component(&engine);
    component.setData("import KorrathLumivar\nUpdateAvailableBadge { version: \"1.10.0\" }", QUrl());
    std::unique_ptr<QObject> badge(component.create());
    QVERIFY2(badge, qPrintable(component.errorString()));
    const auto pulsing = [&badge] { return badge->property("pulsing").toBool(); };

    // The setting reaches the badge asynchronously, hence the retry; the glow is then compared
    // without one, as it has to be at rest already.
    QTRY_VERIFY(badge->property("reduceMotion").toBool());
    QVERIFY(!pulsing());
    QCOMPARE(badge->property("glowOpacity").toReal(), 0.2);
    QCOMPARE(badge->property("glowRadius").toReal(), 3.0);

    portal.announce(interfaceGroup, QStringLiteral("enable-animations"), true);
    QTRY_VERIFY(pulsing());
    // Well above the resting 0.2, so the glow is really moving and not merely flagged as pulsing.
    QTRY_VERIFY(badge->property("glowOpacity").toReal() > 0.5);

    portal.announce(interfaceGroup, QStringLiteral("enable-animations"), false);
    QTRY_VERIFY(!pulsing());
    // Compared at once, without a retry: when pulsing ends the glow has to be back at its resting
    // values, not on a slow fade towards them.
    QCOMPARE(badge->property("glowOpacity").toReal(), 0.2);
    QCOMPARE(badge->property("glowRadius").toReal(), 3.0);
}

KORV_WINDOW_TEST_MAIN(ReduceMotionTest)
#include "ReduceMotionTest.moc"
