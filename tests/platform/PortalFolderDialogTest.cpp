// The desktop's folder dialog through the file chooser portal, against a
// stand-in portal on a private session bus where nothing else answers, and
// the fallback where no portal is there.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include "ModelRig.h"
#include "PortalFolderDialog.h"

using namespace korv;

namespace {

const QString portal = QStringLiteral("org.freedesktop.portal.Desktop");

// What a dialog answered, once it has.
struct Answered {
    // Kept apart from chosen, because an empty chosen is also a valid answer, that of a cancelled
    // dialog.
    bool given = false;
    std::optional<QUrl> chosen;

    // The callback points at this object, which must therefore stay in place until the dialog has
    // answered.
    FolderDialog::Answer take()
    {
        return [this](const std::optional<QUrl>& folder) {
            given = true;
            chosen = folder;
        };
    }
};

}  // namespace

// Takes OpenFile as the portal does: answers with the request's path, then
// sends the request's Response with the answer it was given.
class StandInPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
    // Goes out as the first value of Response: 0 for a choice, 1 for a cancelled dialog.
    uint response = 0;
    QStringList uris;
    QString parent;
    QString title;
    QVariantMap options;
    int asked = 0;

public slots:
    QDBusObjectPath OpenFile(const QString& parentWindow, const QString& dialogTitle, const QVariantMap& choices)
    {
        ++asked;
        parent = parentWindow;
        title = dialogTitle;
        options = choices;
        // The caller's unique bus name becomes a path element: ":1.42" loses its colon and turns
        // into "1_42". With the caller's own handle_token after it, the caller can work out the
        // request's path beforehand and listen there before it calls.
        QString sender = message().service().mid(1).replace(u'.', u'_');
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + u'/' +
                             choices.value(QStringLiteral("handle_token")).toString();
        // The timer fires only after the slot has returned, so the reply with the path goes out
        // before the signal. The connection is captured by value because QDBusContext offers it
        // only during the call.
        QTimer::singleShot(0, this, [this, path, bus = connection()]() mutable {
            QDBusMessage answer = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                             QStringLiteral("Response"));
            answer << response << QVariantMap{{QStringLiteral("uris"), uris}};
            bus.send(answer);
        });
        return QDBusObjectPath(path);
    }
};

// The stand-in, serving the portal's name for the object's life.
class ServedPortal {
public:
    // Uses a connection of its own, apart from the shared session bus connection. The object is
    // registered before the name, so whoever sees the name finds the object behind it.
    ServedPortal() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name))
    {
        served_ = bus_.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &standIn,
                                      QDBusConnection::ExportAllSlots) &&
                  bus_.registerService(portal);
    }
    // Giving the name back lets the next test claim it again, or find no portal at all.
    ~ServedPortal()
    {
        bus_.unregisterService(portal);
        QDBusConnection::disconnectFromBus(name);
    }
    ServedPortal(const ServedPortal&) = delete;
    ServedPortal& operator=(const ServedPortal&) = delete;

    // False when either registration failed, for instance because the name is already taken; tests
    // check it before they open a dialog.
    bool served() const { return served_; }

    StandInPortal standIn;

private:
    // The connection's name within this process is fixed, so only one ServedPortal may live at a
    // time.
    static inline const QString name = QStringLiteral("portal");
    QDBusConnection bus_;
    bool served_ = false;
};

class PortalFolderDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void asksThePortalForOneFolderModally();
    void aCancelledDialogAnswersNone();
    void withoutAPortalTheFallbackOpensInTheSameFolder();
};

void PortalFolderDialogTest::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run on a private session bus (dbus-run-session)");
}

// It opens in the home folder, then in the folder last chosen.
void PortalFolderDialogTest::asksThePortalForOneFolderModally()
{
    ServedPortal served;
    QVERIFY(served.served());
    StandInPortal& standIn = served.standIn;
    // The test keeps a share of the fallback so that it can check afterwards that it was not
    // asked.
    auto fallback = std::make_shared<test::FakeFolderDialog>();
    PortalFolderDialog dialog(fallback);
    const FolderDialogOptions options{.message = QStringLiteral("Choose where to keep the game's files."),
                                      .confirmTitle = QStringLiteral("Use This Folder"),
                                      .canCreateFolders = true};
    // The space is escaped as in a real address; the expected folder below is built from the plain
    // path.
    standIn.uris = {QStringLiteral("file:///tmp/Chosen%20Place")};

    Answered first;
    dialog.open(options, first.take());
    QTRY_VERIFY(first.given);
    QCOMPARE(first.chosen, std::optional(QUrl::fromLocalFile(QStringLiteral("/tmp/Chosen Place"))));
    QCOMPARE(standIn.title, options.message);
    QCOMPARE(standIn.options.value(QStringLiteral("accept_label")).toString(), options.confirmTitle);
    QCOMPARE(standIn.options.value(QStringLiteral("directory")).toBool(), true);
    QCOMPARE(standIn.options.value(QStringLiteral("modal")).toBool(), true);
    QCOMPARE(standIn.options.value(QStringLiteral("multiple")).toBool(), false);
    // The folder travels as bytes in the file name encoding with a closing zero byte, not as a
    // string.
    QCOMPARE(standIn.options.value(QStringLiteral("current_folder")).toByteArray(),
             QFile::encodeName(QDir::homePath()) + '\0');

    Answered second;
    dialog.open(options, second.take());
    QTRY_VERIFY(second.given);
    QCOMPARE(standIn.options.value(QStringLiteral("current_folder")).toByteArray(),
             QByteArray("/tmp/Chosen Place\0", 18));
    QCOMPARE(standIn.asked, 2);
    QVERIFY(fallback->asked.isEmpty());
}

void PortalFolderDialogTest::aCancelledDialogAnswersNone()
{
    ServedPortal served;
    QVERIFY(served.served());
    StandInPortal& standIn = served.standIn;
    // The uris stay empty here, so the response code and the empty list agree that nothing was
    // chosen.
    standIn.response = 1;
    PortalFolderDialog dialog(std::make_shared<test::FakeFolderDialog>());

    Answered cancelled;
    dialog.open({}, cancelled.take());
    QTRY_VERIFY(cancelled.given);
    // Means something only because given was awaited first; chosen is empty before an answer too.
    QCOMPARE(cancelled.chosen, std::nullopt);
}

void PortalFolderDialogTest::withoutAPortalTheFallbackOpensInTheSameFolder()
{
    auto fallback = std::make_shared<test::FakeFolderDialog>();
    fallback->answer = QUrl::fromLocalFile(QStringLiteral("/tmp/elsewhere"));
    // No ServedPortal exists in this test, so nothing owns the portal's name on the private bus.
    PortalFolderDialog dialog(fallback);

    Answered first;
    dialog.open({.message = QStringLiteral("Choose.")}, first.take());
    QTRY_VERIFY(first.given);
    QCOMPARE(first.chosen, fallback->answer);
    // value(0) gives a default entry when nothing was asked, so a missing call fails the
    // comparison instead of reading past the list.
    QCOMPARE(fallback->asked.value(0).message, QStringLiteral("Choose."));
    // The options name no start folder, so the dialog fills it in. It is the home folder although
    // an earlier test chose another one: the last choice must not carry over to a new dialog.
    QCOMPARE(fallback->asked.value(0).startFolder, QUrl::fromLocalFile(QDir::homePath()));

    Answered second;
    dialog.open({}, second.take());
    QTRY_VERIFY(second.given);
    // A folder chosen through the fallback is remembered just like one from the portal.
    QCOMPARE(fallback->asked.value(1).startFolder, fallback->answer);
}

KORV_MODEL_TEST_MAIN(PortalFolderDialogTest)
#include "PortalFolderDialogTest.moc"
