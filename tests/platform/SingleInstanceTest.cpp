// The first start's side of the single instance on a private session bus:
// it answers another start at once even while its main thread is busy, and
// hands on the launch's tokens that the activation call carries.
#include <thread>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include "DesktopObjectPath.h"
#include "ModelRig.h"
#include "SingleInstance.h"

using namespace korv;

namespace {

const QString name = QStringLiteral("app.korrathlumivar.SingleInstanceTest");

// The desktop's activation call to the first start, with platformData.
QDBusMessage activation(const QVariantMap& platformData)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        name, desktopObjectPath(name), QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    call << platformData;
    return call;
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aBusyFirstStartAnswersAtOnce();
    void theLaunchTokensComeThrough_data();
    void theLaunchTokensComeThrough();

private:
    std::unique_ptr<SingleInstance> instance_;
};

void SingleInstanceTest::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run on a private session bus (dbus-run-session)");
    instance_ = std::make_unique<SingleInstance>(name);
    QVERIFY(instance_->claim({}));
}

// Another start asks while this one's main thread does not get to its
// events for longer than the other waits (as while the window loads): the
// answer comes in time, and the window is asked for once the thread is free.
void SingleInstanceTest::aBusyFirstStartAnswersAtOnce()
{
    QSignalSpy asked(instance_.get(), &SingleInstance::activationRequested);
    QDBusMessage::MessageType answer = QDBusMessage::InvalidMessage;
    std::thread other([&answer] {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
        answer = bus.call(activation({}), QDBus::Block, SingleInstance::answerTimeoutMs).type();
    });
    QThread::msleep(3 * SingleInstance::answerTimeoutMs);
    other.join();
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    QCOMPARE(answer, QDBusMessage::ReplyMessage);
    QVERIFY(asked.wait(10000));
    QCOMPARE(asked.count(), 1);
}

void SingleInstanceTest::theLaunchTokensComeThrough_data()
{
    QTest::addColumn<QVariantMap>("platformData");
    QTest::addColumn<QString>("activationToken");
    QTest::addColumn<QString>("startupId");
    QTest::newRow("both") << QVariantMap{{"activation-token", "wayland-token"}, {"desktop-startup-id", "x11-id_TIME7"}}
                          << "wayland-token"
                          << "x11-id_TIME7";
    QTest::newRow("a Wayland launch") << QVariantMap{{"activation-token", "wayland-token"}} << "wayland-token"
                                      << "";
    QTest::newRow("none") << QVariantMap() << ""
                          << "";
    QTest::newRow("values that are not text, and others")
        << QVariantMap{{"activation-token", 42}, {"desktop-startup-id", QStringList{"x"}}, {"other", "value"}} << ""
        << "";
}

void SingleInstanceTest::theLaunchTokensComeThrough()
{
    QFETCH(QVariantMap, platformData);
    QFETCH(QString, activationToken);
    QFETCH(QString, startupId);
    QSignalSpy asked(instance_.get(), &SingleInstance::activationRequested);
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
    const QDBusMessage answer = other.call(activation(platformData), QDBus::BlockWithGui);
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    QCOMPARE(answer.type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(asked.count(), 1);
    const auto launch = asked.first().at(0).value<LaunchTokens>();
    QCOMPARE(launch.activationToken, activationToken);
    QCOMPARE(launch.startupId, startupId);
}

KORV_MODEL_TEST_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
