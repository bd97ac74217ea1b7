#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QPointF>
#include <QQuickItem>
#include <QString>
#include <QUrl>

#include "WindowRig.h"

namespace korv::test {

// One drag over the window, delivered through Qt's event system as the
// platform delivers a drag from a file manager.
class Drag {
public:
    // A drag that carries these URLs as "text/uri-list".
    Drag(QQuickWindow* window, const QList<QUrl>& urls);
    // A drag that carries only plain text.
    Drag(QQuickWindow* window, const QString& text);

    void enter(QPointF at);
    void move(QPointF at);
    void leave();
    void drop(QPointF at);

private:
    QQuickWindow* window_;
    std::unique_ptr<QMimeData> data_ = std::make_unique<QMimeData>();
};

// KORV_DEPOTDOWNLOADER at program for the life of the object; then as it was.
class DownloaderSetting {
public:
    explicit DownloaderSetting(const std::filesystem::path& program);
    ~DownloaderSetting();
    DownloaderSetting(const DownloaderSetting&) = delete;
    DownloaderSetting& operator=(const DownloaderSetting&) = delete;

private:
    std::optional<QByteArray> before_;
};

// A classic file of Emberis, copied under its own name: while it is copied
// the busy line reads "Copying " and this long name.
extern const QString longClassicName;
// A complete collection whose Emberis copy also holds that file, of size bytes.
void makeCollectionWithLongName(const std::filesystem::path& root, long long size);

// The centre of an item, in window coordinates.
QPointF centreOf(const QQuickItem* item);
// A mouse click on the centre of the item.
void click(QQuickWindow* window, const QQuickItem* item);

// The object of the window called name (an item, a popup or a path).
QObject* findObject(const WindowRig& rig, const QString& name);
template <typename T = QQuickItem>
T* find(const WindowRig& rig, const QString& name)
{
    return qobject_cast<T*>(findObject(rig, name));
}

// Opens the "Maintenance" menu with a click and chooses the entry with a
// click; false when the menu or the entry is not there to be clicked.
bool chooseMaintenanceEntry(WindowRig& rig, const QString& entry);

}  // namespace korv::test
