#include "SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "DesktopObjectPath.h"

namespace korv {

namespace {

const QString applicationInterface = QStringLiteral("org.freedesktop.Application");

}  // namespace

SingleInstance::SingleInstance(QString desktopId, QObject* parent)
    : QObject(parent), name_(std::move(desktopId)), path_(desktopObjectPath(name_))
{
}

bool SingleInstance::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return true;
    // Served before the name is owned, so no caller finds the name without it.
    bus.registerObject(path_, this, QDBusConnection::ExportScriptableSlots);
    const auto owned = bus.interface()->registerService(name_, QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (!owned.isValid() || owned.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    bus.unregisterObject(path_);
    QDBusMessage activate =
        QDBusMessage::createMethodCall(name_, path_, applicationInterface, QStringLiteral("Activate"));
    activate << QVariantMap();
    bus.call(activate);
    return false;
}

void SingleInstance::Activate(const QVariantMap&) { emit activationRequested(); }

}  // namespace korv
