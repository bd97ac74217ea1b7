import QtQuick
import KorrathLumivar.Style

// The window's menu bar in the desktop's look, reachable from the keyboard:
// the mnemonics of the menu titles (Alt+F) and F10 for the first menu. Its
// titles are MenuTitle items.
MenuBar {
    id: bar

    Accessible.name: "Menu Bar"

    Shortcut {
        sequence: "F10"
        onActivated: (bar.itemAt(0) as MenuBarItem).triggered()
    }
}
