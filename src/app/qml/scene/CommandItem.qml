import QtQuick
import QtQuick.Controls
import KorrathLumivar
import "Mnemonic.js" as Mnemonic

// A menu item that shows its command's keyboard shortcut on the right. Its
// text may carry a mnemonic ("&Add…"); the accessible name is without it.
MenuItem {
    id: item

    // The shortcut as the platform writes it ("Ctrl+O"); empty for none.
    property string shortcutText

    rightPadding: padding + (shortcutText ? hint.implicitWidth + Theme.menuShortcutSpacing : 0)
    Accessible.name: Mnemonic.withoutMark(item.text)

    Label {
        id: hint
        anchors.right: parent.right
        anchors.rightMargin: item.padding
        anchors.verticalCenter: parent.verticalCenter
        text: item.shortcutText
        font: item.font
        // Dimmer than the item's text, from the menu's own palette.
        color: item.highlighted ? item.palette.highlightedText : Qt.alpha(item.palette.text, 0.65)
    }
}
