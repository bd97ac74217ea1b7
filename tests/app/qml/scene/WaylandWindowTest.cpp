// The real program's window on a Wayland desktop of the test's own (a
// headless sway): a second start from a launcher hands its activation token
// to the first, whose window then gets the focus back.
#include <QDBusConnection>
#include <QtTest>

#include "ModelRig.h"
#include "Program.h"
#include "SwaySession.h"
#include "app/scene/AppIdentity.h"

using namespace korv::test;

namespace {

constexpr int windowTimeoutMs = 60000;

}  // namespace

class WaylandWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void secondStartGivesTheFirstWindowTheFocus_data();
    void secondStartGivesTheFirstWindowTheFocus();

private:
    SwaySession session_;
};

void WaylandWindowTest::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run on a private session bus (dbus-run-session)");
    QVERIFY(session_.start());
}

void WaylandWindowTest::secondStartGivesTheFirstWindowTheFocus_data()
{
    // Where the launcher puts the token; none: no token.
    QTest::addColumn<QString>("variable");
    QTest::newRow("launched with a token") << "XDG_ACTIVATION_TOKEN";
    QTest::newRow("a token as the startup id") << "DESKTOP_STARTUP_ID";
    // Wayland lets no window take the focus by itself: with no token the
    // compositor leaves the focus where the user left it.
    QTest::newRow("started without one") << "";
}

void WaylandWindowTest::secondStartGivesTheFirstWindowTheFocus()
{
    QFETCH(QString, variable);
    const bool withToken = !variable.isEmpty();
    const QString appId = korv::AppIdentity::desktopId();
    Program first(session_.environment());
    QTRY_COMPARE_WITH_TIMEOUT(session_.focusedAppId(), appId, windowTimeoutMs);
    QVERIFY(session_.showEmptyWorkspace());
    QTRY_COMPARE(session_.focusedAppId(), QString());

    QProcessEnvironment launched = session_.environment();
    if (withToken) {
        const QString token = session_.activationToken();
        QVERIFY(!token.isEmpty());
        launched.insert(variable, token);
    }
    Program second(launched);
    QVERIFY(second.process().waitForFinished(windowTimeoutMs));
    QVERIFY(second.exitedWell());
    if (withToken) {
        QTRY_COMPARE(session_.focusedAppId(), appId);
    } else {
        // Given the time that a focus change takes when it does come.
        QTest::qWait(1000);
        QCOMPARE(session_.focusedAppId(), QString());
    }
    QVERIFY(first.running());
}

KORV_TEST_MAIN_WITH(QCoreApplication, WaylandWindowTest)
#include "WaylandWindowTest.moc"
