// The sources section's states, for the screenshot rig.
#include <algorithm>
#include <memory>
#include <vector>

#include <QtTest>

#include "FilePaths.h"
#include "Scenes.h"
#include "SourcesRig.h"

using namespace korv;
using namespace korv::test;

namespace {

// The drop zone's centre, scrolled into view first as a user would scroll
// to it in a short window.
QPointF dropZoneCentre(const WindowRig& rig)
{
    auto* zone = find(rig, QStringLiteral("dropZone"));
    auto* scroller = find(rig, QStringLiteral("sectionsScroller"));
    const auto* content = scroller->property("contentItem").value<QQuickItem*>();
    const qreal top = zone->mapToItem(content, QPointF(0, 0)).y();
    const qreal furthest = std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height());
    scroller->setProperty("contentY", std::min(top, furthest));
    return centreOf(zone);
}

// A collection whose copy takes long enough to be pictured, made once.
const std::filesystem::path& slowCollection()
{
    static TempDir folder;
    static bool made = false;
    if (!made)
        makeCollectionWithLongName(folder.path(), 1ll << 30);
    made = true;
    return folder.path();
}

}  // namespace

// With the Steam tool in place and the game files added.
KORV_SCENE("sources-ready-with-steam", [](WindowRig& rig) {
    const DownloaderSetting tool("/bin/true");
    return rig.installGame() && rig.findByName(QStringLiteral("Sign in with Steam…"));
});

KORV_SCENE("sources-drag-hovering", [](WindowRig& rig) {
    // The drag stays over the zone until the picture is taken.
    static std::vector<std::unique_ptr<Drag>> drags;
    drags.push_back(std::make_unique<Drag>(rig.window(), QList<QUrl>{fileUrl(slowCollection())}));
    drags.back()->enter(dropZoneCentre(rig));
    return rig.refreshed();
});

KORV_SCENE("sources-importing-long-name", [](WindowRig& rig) {
    if (!rig.refreshed())
        return false;
    Drag drag(rig.window(), {fileUrl(slowCollection())});
    drag.enter(dropZoneCentre(rig));
    drag.drop(dropZoneCentre(rig));
    return QTest::qWaitFor([&] { return rig.model->status() == "Copying " + longClassicName; }, 60000);
});

// Opened as the button's click opens it: the rig's application is a
// QGuiApplication, which Qt Test's mouse clicks do not expect.
static bool openMaintenanceMenu(const WindowRig& rig)
{
    QObject* button = findObject(rig, QStringLiteral("maintenanceButton"));
    return button && QMetaObject::invokeMethod(button, "clicked") && QTest::qWaitFor([&] {
               const QObject* menu = findObject(rig, QStringLiteral("maintenanceMenu"));
               return menu && menu->property("opened").toBool();
           });
}

// Asked for as its menu entry asks: the menu closes, the confirmation opens.
static bool openRemovalConfirmation(const WindowRig& rig)
{
    if (!openMaintenanceMenu(rig))
        return false;
    QQuickItem* entry = rig.findByName(QStringLiteral("Remove Copied Game Files…"));
    QObject* menu = findObject(rig, QStringLiteral("maintenanceMenu"));
    return entry && QMetaObject::invokeMethod(menu, "close") && QMetaObject::invokeMethod(entry, "triggered") &&
           QTest::qWaitFor([&] {
               const QObject* dialog = findObject(rig, QStringLiteral("removalConfirmation"));
               return !menu->property("visible").toBool() && dialog && dialog->property("opened").toBool();
           });
}

KORV_SCENE("sources-maintenance-menu", [](WindowRig& rig) { return rig.refreshed() && openMaintenanceMenu(rig); });

KORV_SCENE("sources-removal-confirmation",
           [](WindowRig& rig) { return rig.installGame() && openRemovalConfirmation(rig); });

// A copy on a mounted drive, offered under the drop zone. The copy is gone
// again once the offer is up, so that no later scene finds it.
KORV_SCENE("sources-found-copy", [](WindowRig& rig) {
    const auto copy = drivesFolder() / "Backup/Games/Korrath Lumivar Collection";
    makeCollection(copy);
    // Taking away what is not there searches again, as after a removal.
    rig.model->removeGameData();
    const bool offered = QTest::qWaitFor([&] { return !rig.model->foundCopy().isEmpty(); }, 20000);
    std::filesystem::remove_all(drivesFolder());
    rig.model->clearMessage();
    return offered && rig.findByName(QStringLiteral("Add This Copy"));
});
