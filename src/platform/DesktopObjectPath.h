#pragma once

#include <QString>

namespace korv {

// The session-bus object path the desktop expects for a reverse-DNS
// application id: "/" and the id with its dots as slashes.
inline QString desktopObjectPath(const QString& desktopId)
{
    return QLatin1Char('/') + QString(desktopId).replace(QLatin1Char('.'), QLatin1Char('/'));
}

}  // namespace korv
