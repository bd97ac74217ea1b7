/*
 * Shows a notification in two asynchronous steps: notify() asks the service for its capabilities,
 * and the answer decides how the body is written before send() passes it on. The id that comes
 * back enters shown_, which ties later bus signals to this object: a click counts only while its
 * id is there, and closing removes it.
 */
#include "DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace korv {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
// What a click on the notification itself invokes.
const QString defaultAction = QStringLiteral("default");

QDBusMessage call(const QString& method) { return QDBusMessage::createMethodCall(service, path, service, method); }

// Calls then with the reply once it arrives (an error reply included).
template <typename Reply>
void whenAnswered(const QDBusMessage& message, QObject* context, std::function<void(const Reply&)> then)
{
    // The context is both the watcher's parent and the connection's receiver, so destroying it
    // drops the pending answer instead of calling into a dead object.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, then] {
        then(Reply(*watcher));
        watcher->deleteLater();
    });
}

}  // namespace

DesktopNotifications::DesktopNotifications(QString appName, QString desktopId, std::function<void()> clicked,
                                           QObject* parent)
    : QObject(parent), appName_(std::move(appName)), desktopId_(std::move(desktopId)), clicked_(std::move(clicked))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // These signals may also concern other programs' notifications, hence the id check in
    // actionInvoked().
    bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
    bus.connect(service, path, service, QStringLiteral("NotificationClosed"), this,
                SLOT(notificationClosed(uint, uint)));
}

void DesktopNotifications::notify(const QString& summary, const QString& body)
{
    if (!QDBusConnection::sessionBus().isConnected())
        return;
    // A service that reads markup in the body would take "&" or "<" in a
    // folder's name for markup.
    whenAnswered<QDBusPendingReply<QStringList>>(
        call(QStringLiteral("GetCapabilities")), this, [this, summary, body](const auto& capabilities) {
            // An error answer, as when no service runs, drops the notification silently.
            if (capabilities.isError())
                return;
            send(summary, capabilities.value().contains(QStringLiteral("body-markup")) ? body.toHtmlEscaped() : body);
        });
}

void DesktopNotifications::send(const QString& summary, const QString& body)
{
    QDBusMessage message = call(QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), desktopId_}};
    // The id 0 asks for a new notification instead of replacing one, the actions are pairs of key
    // and label, and -1 leaves the display time to the service.
    message << appName_ << uint(0) << desktopId_ << summary << body
            << QStringList{defaultAction, QStringLiteral("Show")} << hints << int(-1);
    whenAnswered<QDBusPendingReply<uint>>(message, this, [this](const auto& id) {
        if (id.isValid())
            shown_.insert(id.value());
    });
}

void DesktopNotifications::actionInvoked(uint id, const QString& action)
{
    if (action == defaultAction && shown_.count(id))
        clicked_();
}

// Forgetting the id keeps the set small and stops a later reuse of the number from counting as
// ours.
void DesktopNotifications::notificationClosed(uint id, uint) { shown_.erase(id); }

}  // namespace korv
