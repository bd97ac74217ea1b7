import QtQuick
import QtQuick.Controls
import "Mnemonic.js" as Mnemonic

// The window's menu bar in the desktop's look, reachable from the keyboard:
// the mnemonics of the menu titles (Alt+F) and F10 for the first menu.
MenuBar {
    id: bar

    delegate: MenuBarItem {
        id: title
        Accessible.name: Mnemonic.withoutMark(title.text)
    }

    Shortcut {
        sequence: "F10"
        onActivated: (bar.itemAt(0) as MenuBarItem).triggered()
    }
}
