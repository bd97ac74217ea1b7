// The Linux desktop's answer: the freedesktop settings portal's
// "enable-animations" key of the GNOME interface settings.
#include "app/qml/theme/ReduceMotion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace korv {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

// The portal's Read wraps the value in a second variant.
QVariant unwrapped(QVariant value)
{
    // The loop takes off however many wrappers there are, so Read's answer and the signal's value
    // both come down to the plain value. A value without a wrapper comes back unchanged.
    while (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

}  // namespace

ReduceMotion::ReduceMotion(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the value is asked for, so that a change made in between is not missed.
    // The slot is named as text, so its argument types must match the declared slot.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    auto read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << interfaceGroup << animationsKey;
    // The call does not block the constructor. The watcher is a child of this object, so an answer
    // that comes after its destruction calls nothing.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answer) {
        QDBusPendingReply<QDBusVariant> reply = *answer;
        if (!reply.isError()) {
            const QVariant enabled = unwrapped(reply.argumentAt(0));
            // Anything but a real bool leaves the state alone. The key has the opposite sense:
            // enable-animations false gives reduced true.
            if (enabled.typeId() == QMetaType::Bool)
                setReduced(!enabled.toBool());
        }
        answer->deleteLater();
    });
}

void ReduceMotion::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    // The signal reports other settings too, so group, key and type must all match.
    const QVariant enabled = unwrapped(value.variant());
    if (group == interfaceGroup && key == animationsKey && enabled.typeId() == QMetaType::Bool)
        setReduced(!enabled.toBool());
}

void ReduceMotion::setReduced(bool reduced)
{
    // Views are notified only of a real change, not when Read and the signal report the same
    // value.
    if (reduced_ == reduced)
        return;
    reduced_ = reduced;
    emit reducedChanged();
}

}  // namespace korv
