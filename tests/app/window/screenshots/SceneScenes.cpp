// The scene around the window, for the screenshot rig: the menus opened
// from the keyboard, and the About panel.
#include <QtTest>

#include "Scenes.h"

using namespace korv::test;

namespace {

// Opens a menu by its mnemonic and waits until the item is shown.
bool openMenu(WindowRig& rig, Qt::Key mnemonic, const QString& item)
{
    if (!rig.menusMade())
        return false;
    QTest::keyClick(rig.window(), mnemonic, Qt::AltModifier);
    return QTest::qWaitFor([&] { return rig.findByName(item) != nullptr; });
}

}  // namespace

KORV_SCENE("file-menu", [](WindowRig& rig) {
    return rig.refreshed() && openMenu(rig, Qt::Key_F, QStringLiteral("Add Game Files…"));
});

KORV_SCENE("help-menu", [](WindowRig& rig) {
    return rig.refreshed() && openMenu(rig, Qt::Key_H, QStringLiteral("About Korrath Lumivar for Mac"));
});

KORV_SCENE("about-panel", [](WindowRig& rig) {
    if (!rig.refreshed() || !QMetaObject::invokeMethod(rig.window(), "showAbout"))
        return false;
    auto* panel = rig.window()->findChild<QQuickWindow*>(QStringLiteral("aboutPanel"));
    return panel && QTest::qWaitForWindowExposed(panel);
});
