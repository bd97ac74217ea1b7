/*
 * Reads a start's two launch tokens from the environment or from an activation call's map, and
 * writes them back into such a map. Both directions share the same two keys.
 */
#include "LaunchTokens.h"

namespace korv {

namespace {

const QString activationTokenKey = QStringLiteral("activation-token");
const QString startupIdKey = QStringLiteral("desktop-startup-id");

QString text(const QVariantMap& map, const QString& key)
{
    // The type is checked first because toString() would convert: a number 5 must give an empty
    // text, not "5".
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

}  // namespace

LaunchTokens LaunchTokens::fromEnvironment()
{
    return {.activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN"),
            .startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID")};
}

LaunchTokens LaunchTokens::fromPlatformData(const QVariantMap& platformData)
{
    return {.activationToken = text(platformData, activationTokenKey), .startupId = text(platformData, startupIdKey)};
}

QVariantMap LaunchTokens::platformData() const
{
    // An empty token leaves its key out, and reading a missing key gives an empty text again.
    QVariantMap data;
    if (!activationToken.isEmpty())
        data.insert(activationTokenKey, activationToken);
    if (!startupId.isEmpty())
        data.insert(startupIdKey, startupId);
    return data;
}

}  // namespace korv
