/*
 * Feeds a test window the input a desktop would give it: drag events sent straight to the window
 * and mouse clicks at an item's centre. Each Drag keeps one set of mime data and sends one event
 * per call, so the caller gives enter, move, leave and drop in the order of a real drag. Objects
 * are reached by name through findObject, on which chooseMaintenanceEntry builds together with
 * click.
 */
#include "SourcesRig.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QtTest>

#include "ImportSupport.h"

namespace korv::test {

namespace {

const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

}  // namespace

Drag::Drag(QQuickWindow* window, const QList<QUrl>& urls) : window_(window) { data_->setUrls(urls); }

Drag::Drag(QQuickWindow* window, const QString& text) : window_(window) { data_->setText(text); }

void Drag::enter(QPointF at)
{
    QDragEnterEvent event(at.toPoint(), offered, data_.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_, &event);
}

void Drag::move(QPointF at)
{
    QDragMoveEvent event(at.toPoint(), offered, data_.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_, &event);
}

void Drag::leave()
{
    QDragLeaveEvent event;
    QCoreApplication::sendEvent(window_, &event);
}

void Drag::drop(QPointF at)
{
    QDropEvent event(at, offered, data_.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_, &event);
}

DownloaderSetting::DownloaderSetting(const std::filesystem::path& program)
{
    // An unset variable and an empty one are told apart: before_ stays empty only for the unset
    // one, and the destructor then removes the variable again.
    if (qEnvironmentVariableIsSet("KORV_DEPOTDOWNLOADER"))
        before_ = qgetenv("KORV_DEPOTDOWNLOADER");
    qputenv("KORV_DEPOTDOWNLOADER", QByteArray::fromStdString(program.string()));
}

DownloaderSetting::~DownloaderSetting()
{
    if (before_)
        qputenv("KORV_DEPOTDOWNLOADER", *before_);
    else
        qunsetenv("KORV_DEPOTDOWNLOADER");
}

const QString longClassicName = QStringLiteral(
    "Notes from the previous owner of this copy about the campaign, the skirmish maps, the patches that were "
    "installed and the settings that worked best on the old computer, kept with the game.TXT");

void makeCollectionWithLongName(const std::filesystem::path& root, long long size)
{
    makeCollection(root);
    writeSizedFile(root / "Data/KORRATHDATA/EMBERIS" / longClassicName.toStdString(), size);
}

QPointF centreOf(const QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); }

void click(QQuickWindow* window, const QQuickItem* item)
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(item).toPoint());
}

QObject* findObject(const WindowRig& rig, const QString& name)
{
    if (!rig.window())
        return nullptr;
    // Popups hang on the window itself, items below its content item, so a miss in the first
    // search goes on to the second.
    if (QObject* found = rig.window()->findChild<QObject*>(name))
        return found;
    return rig.window()->contentItem()->findChild<QObject*>(name);
}

bool chooseMaintenanceEntry(WindowRig& rig, const QString& entry)
{
    QQuickItem* button = rig.findByName(QStringLiteral("Maintenance"));
    if (!button || !button->isEnabled())
        return false;
    click(rig.window(), button);
    QObject* menu = nullptr;
    // The menu is looked up anew on each poll, because it may not exist until the click has opened
    // it for the first time.
    if (!QTest::qWaitFor([&] {
            menu = findObject(rig, QStringLiteral("maintenanceMenu"));
            return menu && menu->property("opened").toBool();
        }))
        return false;
    QQuickItem* item = rig.findByName(entry);
    if (!item || !item->isEnabled())
        return false;
    click(rig.window(), item);
    return QTest::qWaitFor([&] { return !menu->property("visible").toBool(); });
}

}  // namespace korv::test
