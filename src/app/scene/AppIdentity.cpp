/*
 * Supplies the application's name, version, icons and credits, built anew at each call from
 * AppInfo, a build-time id and the resources. The desktop id also names the icon pictures, so
 * changing it means renaming those files.
 */
#include "app/scene/AppIdentity.h"

#include <QDir>

#include "core/gamedata/AppInfo.h"

namespace korv::AppIdentity {

QString displayName() { return QString::fromStdString(AppInfo::displayName()); }

QString version() { return QString::fromStdString(AppInfo::version()); }

// KORV_APP_ID must be a string literal, since QStringLiteral builds the string at compile time.
QString desktopId() { return QStringLiteral(KORV_APP_ID); }

QString iconResource() { return QStringLiteral(":/KorrathLumivar/icon/app-icon.svg"); }

QIcon windowIcon()
{
    // One folder per size, "16x16" and up, as in the desktop's icon theme.
    QIcon icon;
    const QDir sizes(QStringLiteral(":/KorrathLumivar/icon"));
    // Only folders are listed, so the SVG drawing beside them is passed over. The folder "16x16"
    // adds ":/KorrathLumivar/icon/16x16/" followed by the desktop id and ".png"; a new size needs
    // only a new folder.
    for (const QString& size : sizes.entryList(QDir::Dirs))
        icon.addFile(sizes.filePath(size + u'/' + desktopId() + QStringLiteral(".png")));
    return icon;
}

QString credits()
{
    const QString name = displayName();
    return name +
           QStringLiteral(" plays Korrath Lumivar's Emberis and Sylvane natively on the Mac. The game itself is "
                          "Halvard's own source code for the Lumivar Collection, released under the GNU General "
                          "Public License version 3, built for Apple silicon through Vanilla Tarvek; the graphics, "
                          "sound and interface are a new client written for this port on SDL 3 (zlib licence) and "
                          "Metal, with stb_truetype (public domain) and zlib; the lumivar videos are decoded by "
                          "librempeg (GNU LGPL version 2.1 or later). ") +
           name + QStringLiteral(" \n\n") + name +
           QStringLiteral(" includes no game data. You supply your own copy of the Lumivar Collection.\n\n") + name +
           QStringLiteral(" ");
}

}  // namespace korv::AppIdentity
