/*
 * Sends one asynchronous ShowItems call over the session bus and falls back to opening parent
 * folders when the bus is not connected or the call returns an error. The watcher's handler keeps
 * the items and the failure callback until the answer comes.
 */
#include "DesktopFileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QStringList>

#include "FilePaths.h"

namespace korv {

namespace {

void openParentFolders(const QList<QUrl>& items, const FileManager::Failed& failed)
{
    bool opened = true;
    // openUrl() stands before the &&, so one failure does not keep the remaining folders from
    // being tried.
    for (const QUrl& item : items)
        opened = QDesktopServices::openUrl(fileUrl(pathFromUrl(item).parent_path())) && opened;
    if (!opened)
        failed();
}

QDBusMessage showItemsCall(const QList<QUrl>& items)
{
    QStringList uris;
    for (const QUrl& item : items)
        uris << QString::fromUtf8(item.toEncoded());
    auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();  // no start-up notification id
    return call;
}

}  // namespace

void DesktopFileManager::showItems(const QList<QUrl>& items, Failed failed)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Here failed may run before showItems() returns.
        openParentFolders(items, failed);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(showItemsCall(items)));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [items, failed = std::move(failed)](QDBusPendingCallWatcher* answer) {
                         if (answer->isError())
                             openParentFolders(items, failed);
                         // Deleted later because the watcher is still emitting the signal handled
                         // here.
                         answer->deleteLater();
                     });
}

}  // namespace korv
