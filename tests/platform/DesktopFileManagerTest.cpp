// Showing items through the desktop's file manager, against a stand-in
// file manager on a private session bus (the test runs under
// dbus-run-session), and the fallback when no file manager answers.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "DesktopFileManager.h"

using namespace korv;

namespace {

const QString service = QStringLiteral("org.freedesktop.FileManager1");

}  // namespace

// Answers ShowItems as a file manager would, and remembers what it was asked.
class StandInFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId) { emit asked(uris, startupId); }

signals:
    void asked(const QStringList& uris, const QString& startupId);
};

// Takes the URLs that QDesktopServices is asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT

public slots:
    void open(const QUrl& url) { emit opened(url); }

signals:
    void opened(const QUrl& url);
};

class DesktopFileManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void asksTheFileManagerToShowTheItems();
    void opensTheParentFolderWhenNoFileManagerAnswers();
    void saysWhenNothingShowsTheItems();
    void cleanupTestCase();

private:
    OpenedUrls opened_;
};

void DesktopFileManagerTest::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened_, "open");
}

void DesktopFileManagerTest::cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

void DesktopFileManagerTest::asksTheFileManagerToShowTheItems()
{
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("file-manager"));
    StandInFileManager standIn;
    QVERIFY(other.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &standIn,
                                 QDBusConnection::ExportAllSlots));
    QVERIFY(other.registerService(service));
    QSignalSpy asked(&standIn, &StandInFileManager::asked);
    QSignalSpy opened(&opened_, &OpenedUrls::opened);

    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/tmp/Korrath Lumivar for Mac/Saves"));
    bool failed = false;
    DesktopFileManager().showItems({folder}, [&failed] { failed = true; });
    QVERIFY(asked.wait(10000));
    QCOMPARE(asked.first().at(0).toStringList(), QStringList{"file:///tmp/Korrath%20Lumivar%20for%20Mac/Saves"});
    // The stand-in answers in order: once a later call has its answer, the
    // answer to ShowItems has been taken too.
    QDBusPendingCallWatcher ping(QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
        service, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"))));
    QSignalSpy pinged(&ping, &QDBusPendingCallWatcher::finished);
    QVERIFY(pinged.wait(10000));
    QVERIFY(!ping.isError());
    QCOMPARE(opened.count(), 0);
    QVERIFY(!failed);

    other.unregisterService(service);
    QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
}

void DesktopFileManagerTest::opensTheParentFolderWhenNoFileManagerAnswers()
{
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(service));
    QSignalSpy opened(&opened_, &OpenedUrls::opened);
    bool failed = false;
    DesktopFileManager().showItems({QUrl::fromLocalFile(QStringLiteral("/tmp/somewhere/Game"))},
                                   [&failed] { failed = true; });
    QVERIFY(opened.wait(10000));
    QCOMPARE(opened.first().at(0).toUrl(), QUrl::fromLocalFile(QStringLiteral("/tmp/somewhere")));
    QVERIFY(!failed);
}

// No file manager on the bus, and the platform cannot open the folder
// either (the offscreen platform opens nothing): the caller hears of it.
void DesktopFileManagerTest::saysWhenNothingShowsTheItems()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    bool failed = false;
    DesktopFileManager().showItems({QUrl::fromLocalFile(QStringLiteral("/tmp/somewhere/Game"))},
                                   [&failed] { failed = true; });
    QTRY_VERIFY(failed);
}

QTEST_MAIN(DesktopFileManagerTest)
#include "DesktopFileManagerTest.moc"
