/*
 * Broadcasts a progress value for a desktop entry as a D-Bus signal. show() and clear() each build
 * a property map, and send() puts it behind the application's address; as a signal, it gets no
 * reply.
 */
#include "LauncherProgress.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "DesktopObjectPath.h"

namespace korv {

LauncherProgress::LauncherProgress(const QString& desktopId)
    : appUri_(QStringLiteral("application://") + desktopId + QStringLiteral(".desktop")),
      path_(desktopObjectPath(desktopId))
{
}

void LauncherProgress::show(double fraction)
{
    send({{QStringLiteral("progress"), fraction}, {QStringLiteral("progress-visible"), true}});
}

void LauncherProgress::clear()
{
    // The fraction goes back to 0 along with the hiding, so no old value is left behind it.
    send({{QStringLiteral("progress"), 0.0}, {QStringLiteral("progress-visible"), false}});
}

void LauncherProgress::send(const QVariantMap& properties)
{
    QDBusMessage update = QDBusMessage::createSignal(path_, QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    update << appUri_ << properties;
    QDBusConnection::sessionBus().send(update);
}

}  // namespace korv
