#pragma once

#include <functional>
#include <set>

#include <QObject>
#include <QString>

namespace korv {

// Notifications through the desktop's notification service. A click on one
// of ours calls the handler. Without the service nothing is shown and
// nothing fails.
class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    // appName: who notifies; desktopId: the desktop entry (and icon name);
    // clicked: what a click on a notification does.
    DesktopNotifications(QString appName, QString desktopId, std::function<void()> clicked, QObject* parent = nullptr);

    // Returns at once; the service is asked in the background.
    void notify(const QString& summary, const QString& body);

private slots:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    void send(const QString& summary, const QString& body);

    QString appName_;
    QString desktopId_;
    std::function<void()> clicked_;
    std::set<uint> shown_;
};

}  // namespace korv
