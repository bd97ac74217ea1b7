import QtQuick
import QtQuick.Controls

// A menu entry that is never checked and opens no submenu. The style's own
// check mark and submenu arrow are left out: they are images that Qt 6.4's
// software renderer keeps past the window's end once the menu was shown.
MenuItem {
    indicator: null
    arrow: null
}
