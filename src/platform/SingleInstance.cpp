/*
 * Lets one process per session own a bus name and passes later starts on to it. claim() registers
 * the service object, requests the name and, if another process holds it, calls Activate on that
 * holder. Incoming calls arrive on the serving thread, cross to this object's thread through the
 * queue and come out as activationRequested. The destructor takes this path apart from the bus end
 * inwards.
 */
#include "SingleInstance.h"

#include <cstdio>
#include <functional>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>

#include "DesktopObjectPath.h"
#include "MainQueue.h"

namespace korv {

namespace {

const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString connectionName = QStringLiteral("korv-single-instance");

// RequestName's flag and answers, as the bus defines them.
constexpr uint doNotQueue = 4;
constexpr uint primaryOwner = 1;
constexpr uint alreadyOwner = 4;

QDBusMessage requestName(const QString& name, uint flags)
{
    QDBusMessage call = QDBusMessage::createMethodCall(busService, QStringLiteral("/org/freedesktop/DBus"), busService,
                                                       QStringLiteral("RequestName"));
    call << name << flags;
    return call;
}

}  // namespace

// The desktop's application interface (org.freedesktop.Application) as the
// bus sees it: takes the call and hands its platform data on.
class ActivationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    // Runs on the serving thread.
    using Taken = std::function<void(const QVariantMap& platformData)>;

    explicit ActivationService(Taken taken) : taken_(std::move(taken)) {}

public slots:
    // The desktop's activation call: another start, or the desktop itself.
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData) { taken_(platformData); }

private:
    Taken taken_;
};

// The order of the members matters: path_ reads name_ because desktopId has been moved from, and
// the service's callback copies queue_, which must exist by then.
SingleInstance::SingleInstance(QString desktopId, QObject* parent)
    : QObject(parent),
      name_(std::move(desktopId)),
      path_(desktopObjectPath(name_)),
      bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)),
      queue_(MainQueue::create(this)),
      service_(std::make_unique<ActivationService>([queue = queue_, this](const QVariantMap& platformData) {
          // The bus call returns as soon as the job is queued, whatever the owner's thread is
          // doing. The copied pointer keeps the queue alive for as long as the service.
          queue->post([this, platformData] { takeActivation(platformData); });
      }))
{
    // Qt delivers the bus calls on the thread the object belongs to. The service has no parent,
    // which moveToThread() requires.
    service_->moveToThread(&serving_);
    serving_.start();
}

SingleInstance::~SingleInstance()
{
    // No new calls come in first; then the thread is waited for, so none is still posting. Closing
    // the queue last drops jobs that hold this object's address.
    stopServing();
    serving_.quit();
    serving_.wait();
    queue_->close();
    QDBusConnection::disconnectFromBus(connectionName);
}

bool SingleInstance::claim(const LaunchTokens& launch)
{
    if (!bus_.isConnected())
        return true;
    // Served before the name is owned, so no caller finds the name without it.
    serve();
    // With doNotQueue a name held elsewhere is refused at once instead of leaving this process in
    // line.
    const QDBusMessage owned = bus_.call(requestName(name_, doNotQueue), QDBus::Block, answerTimeoutMs);
    const uint answer = owned.arguments().value(0).toUInt();
    if (owned.type() == QDBusMessage::ReplyMessage && (answer == primaryOwner || answer == alreadyOwner))
        return true;
    // Valid only when the bus call itself failed, by timeout for instance; then no hand-over is
    // tried and the object stays registered. Two unanswered calls take at most about 1000 + 1000
    // ms.
    QDBusError unanswered(owned);
    if (!unanswered.isValid()) {
        stopServing();
        unanswered = handOver(launch);
        if (!unanswered.isValid())
            return false;
        // The holder did not answer, so the object is served again before the name is requested
        // without doNotQueue. send() does not wait: the name may come much later.
        serve();
        bus_.send(requestName(name_, 0));
    }
    std::fprintf(stderr, "No running %s answered on the session bus (%s): opening a new window.\n",
                 qPrintable(QCoreApplication::applicationName()), qPrintable(unanswered.message()));
    return true;
}

void SingleInstance::serve() { bus_.registerObject(path_, service_.get(), QDBusConnection::ExportScriptableSlots); }

void SingleInstance::stopServing() { bus_.unregisterObject(path_); }

QDBusError SingleInstance::handOver(const LaunchTokens& launch)
{
    QDBusMessage activate = QDBusMessage::createMethodCall(name_, path_, QStringLiteral("org.freedesktop.Application"),
                                                           QStringLiteral("Activate"));
    activate << launch.platformData();
    // A normal reply makes an error object that is not valid, which claim() reads as success.
    return QDBusError(bus_.call(activate, QDBus::Block, answerTimeoutMs));
}

void SingleInstance::takeActivation(const QVariantMap& platformData)
{
    emit activationRequested(LaunchTokens::fromPlatformData(platformData));
}

}  // namespace korv

#include "SingleInstance.moc"
