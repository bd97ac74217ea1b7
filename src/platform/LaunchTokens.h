#pragma once

#include <QString>
#include <QVariantMap>

namespace korv {

// What a launcher hands a start so that its window may come forward: the
// Wayland activation token and the X11 startup notification id, each empty
// when the launcher gave none.
struct LaunchTokens {
    QString activationToken;
    QString startupId;

    // This process's own, from its environment. Read before the
    // application object exists: Qt's X11 connection takes the startup id
    // out of the environment as it opens.
    static LaunchTokens fromEnvironment();
    // As the desktop's activation call carries them ("activation-token",
    // "desktop-startup-id"), and back; a value that is not text is none.
    static LaunchTokens fromPlatformData(const QVariantMap& platformData);
    QVariantMap platformData() const;

    bool operator==(const LaunchTokens&) const = default;
};

}  // namespace korv
