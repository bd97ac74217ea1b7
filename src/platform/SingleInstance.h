#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace korv {

// One window per user session. The first start owns the application's name
// on the session bus and serves the desktop's application interface there; a
// later start asks that one to come to the front instead of opening a window.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    // desktopId: the reverse-DNS id of the desktop entry, used as the name.
    explicit SingleInstance(QString desktopId, QObject* parent = nullptr);

    // True when this process is to open the window: it now owns the name, or
    // there is no session bus to ask. False when a running instance holds the
    // name and has been asked to come to the front (the call waits until that
    // one's event loop answers, so a start racing a starting one is served).
    bool claim();

    // The desktop's activation call: another start, or the desktop itself.
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);

signals:
    void activationRequested();

private:
    QString name_;
    QString path_;
};

}  // namespace korv
