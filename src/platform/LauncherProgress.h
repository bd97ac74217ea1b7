#pragma once

#include <QString>
#include <QVariantMap>

namespace korv {

// A fraction on the application's launcher icon, through the LauncherEntry
// signal that docks and task managers read, addressed by the desktop entry's
// id. Without a session bus nothing is sent.
class LauncherProgress {
public:
    explicit LauncherProgress(const QString& desktopId);

    void show(double fraction);
    void clear();

private:
    void send(const QVariantMap& properties);

    QString appUri_;
    QString path_;
};

}  // namespace korv
