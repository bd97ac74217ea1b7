/*
 * Passes the program's fixed facts on to QML, converting standard strings to Qt types on each
 * read.
 */
#include "app/qml/QmlAppInfo.h"

#include "FileManagerName.h"
#include "app/scene/AppIdentity.h"
#include "core/gamedata/AppInfo.h"

namespace korv {

namespace {

// Strict parsing turns a malformed address into an invalid URL instead of correcting it;
// websiteHost() is then empty.
QUrl address(const std::string& text) { return QUrl(QString::fromStdString(text), QUrl::StrictMode); }

}  // namespace

QString QmlAppInfo::displayName() { return QString::fromStdString(AppInfo::displayName()); }
QString QmlAppInfo::version() { return QString::fromStdString(AppInfo::version()); }
QUrl QmlAppInfo::website() { return address(AppInfo::website()); }
QString QmlAppInfo::websiteHost() { return website().host(); }
QUrl QmlAppInfo::discord() { return address(AppInfo::discord()); }
QUrl QmlAppInfo::kofi() { return address(AppInfo::kofi()); }
// Needs a resource path that starts with a colon: ":/a.png" becomes "qrc:/a.png", the form QML
// loads.
QUrl QmlAppInfo::icon() { return QUrl(QStringLiteral("qrc") + AppIdentity::iconResource()); }
QString QmlAppInfo::fileManager() { return fileManagerName(); }
QString QmlAppInfo::credits() { return AppIdentity::credits(); }

}  // namespace korv
