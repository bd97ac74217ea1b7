// The sources section's states, for the screenshot rig.
#include <memory>
#include <vector>

#include <QtTest>

#include "FilePaths.h"
#include "Scenes.h"
#include "SourcesRig.h"

using namespace korv;
using namespace korv::test;

namespace {

QPointF dropZoneCentre(const WindowRig& rig) { return centreOf(find(rig, QStringLiteral("dropZone"))); }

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
    qputenv("KORV_DEPOTDOWNLOADER", "/bin/true");
    const bool ready = rig.installGame();
    qunsetenv("KORV_DEPOTDOWNLOADER");
    return ready && rig.findByName(QStringLiteral("Sign in with Steam…"));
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

// Opened directly: the rig's application is a QGuiApplication, which Qt
// Test's mouse clicks do not expect.
static bool openPopup(const WindowRig& rig, const QString& name)
{
    QObject* popup = findObject(rig, name);
    return popup && QMetaObject::invokeMethod(popup, "open") &&
           QTest::qWaitFor([&] { return popup->property("opened").toBool(); });
}

KORV_SCENE("sources-maintenance-menu",
           [](WindowRig& rig) { return rig.refreshed() && openPopup(rig, QStringLiteral("maintenanceMenu")); });

KORV_SCENE("sources-removal-confirmation",
           [](WindowRig& rig) { return rig.installGame() && openPopup(rig, QStringLiteral("removalConfirmation")); });
