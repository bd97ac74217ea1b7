// A stand-in for the desktop's settings portal on the session bus, for the
// idle window's figures: it answers that the desktop wants no animations
// (reduced motion). Prints "ready" once it holds the portal's name, then
// serves until it is ended.
#include <cstdio>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

}  // namespace

class SettingsPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public slots:
    // The value in a second variant, as the portal sends it.
    QDBusVariant Read(const QString& group, const QString& key)
    {
        if (group != QStringLiteral("org.gnome.desktop.interface") || key != QStringLiteral("enable-animations")) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("No such setting"));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(false)));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    SettingsPortal portal;
    if (!bus.registerObject(portalPath, &portal, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(portalService)) {
        std::fprintf(stderr, "the settings portal could not take its name on the session bus\n");
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    return application.exec();
}

#include "settings_portal.moc"
