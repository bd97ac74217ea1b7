// The scene around the window, for the screenshot rig: the menus opened
// from the keyboard, and the About panel.
#include <QtTest>

#include "Scenes.h"

using namespace korv::test;

KORV_SCENE("file-menu", [](WindowRig& rig) {
    return rig.refreshed() && rig.openMenu(Qt::Key_F, QStringLiteral("Add Game Files…"));
});

KORV_SCENE("help-menu", [](WindowRig& rig) {
    return rig.refreshed() && rig.openMenu(Qt::Key_H, QStringLiteral("About Korrath Lumivar for Mac"));
});

KORV_SCENE("about-panel", [](WindowRig& rig) {
    if (!rig.refreshed() || !QMetaObject::invokeMethod(rig.window(), "showAbout"))
        return false;
    auto* panel = rig.window()->findChild<QQuickWindow*>(QStringLiteral("aboutPanel"));
    return panel && QTest::qWaitForWindowExposed(panel);
});
