import QtQuick
import KorrathLumivar.Style
import KorrathLumivar

// The File menu: adding game files (never disabled: the model decides) and
// quitting, each with its shortcut shown.
CommandMenu {
    id: menu

    required property AppModel model
    required property string addShortcut
    required property string quitShortcut

    title: "&File"

    CommandItem {
        text: "&Add Game Files…"
        shortcutText: menu.addShortcut
        onTriggered: menu.model.chooseFiles()
    }
    MenuSeparator {}
    CommandItem {
        text: "&Quit"
        shortcutText: menu.quitShortcut
        onTriggered: Qt.quit()
    }
}
