import QtQuick
import KorrathLumivar.Style
import KorrathLumivar
import "Mnemonic.js" as Mnemonic

// A menu item that shows its command's keyboard shortcut on the right, if it
// has one. Its text may carry a mnemonic ("&Add…"); the accessible name is
// without it. It is never checked and opens no submenu: the style's own check
// mark and submenu arrow are left out, as they are images that Qt 6.4's
// software renderer keeps past the window's end once the menu was shown.
MenuItem {
    id: item

    // The shortcut as the platform writes it ("Ctrl+O"); empty for none.
    property string shortcutText

    indicator: null
    arrow: null
    rightPadding: padding + (shortcutText ? hint.implicitWidth + Theme.menuShortcutSpacing : 0)
    Accessible.name: Mnemonic.withoutMark(item.text)

    Label {
        id: hint
        anchors.right: parent.right
        anchors.rightMargin: item.padding
        anchors.verticalCenter: parent.verticalCenter
        text: item.shortcutText
        // Out of the accessible tree when there is no shortcut to read.
        visible: item.shortcutText !== ""
        font: item.font
        // Dimmer than the item's text, from the menu's own palette.
        color: item.highlighted ? item.palette.highlightedText : Qt.alpha(item.palette.text, 0.65)
    }
}
