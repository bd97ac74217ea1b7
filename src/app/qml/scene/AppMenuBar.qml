import QtQuick
import QtQuick.Controls
import KorrathLumivar

// The window's menu bar in the desktop's look, reachable from the keyboard:
// the mnemonics of the menu titles (Alt+F) and F10 for the first menu.
MenuBar {
    id: bar

    // A title as it reads: "&File" is "File", "&&" a plain "&".
    function withoutMnemonic(text) {
        return text.replace(/&(.)/g, "$1")
    }

    delegate: MenuBarItem {
        Accessible.name: bar.withoutMnemonic(text)
    }

    Shortcut {
        sequence: "F10"
        onActivated: bar.itemAt(0).triggered()
    }
}
