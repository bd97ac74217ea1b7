import QtQuick
import QtQuick.Controls
import KorrathLumivar

// The "Maintenance" menu, above the button it opens from (its parent): where
// the game files are kept, showing folders and removing the copied files.
AppMenu {
    id: menu

    // The footer it belongs to: the model, and where removal is asked for.
    required property Footer footer

    objectName: "maintenanceMenu"
    title: "Maintenance"
    // Above the button: the footer sits at the bottom of the window.
    y: -height
    x: parent.width - width
    enabled: parent.enabled

    MenuEntry {
        text: "Keep Game Files On…"
        onTriggered: menu.footer.model.chooseGameFolder()
    }
    // The folder is asked for now: it follows a location just changed.
    MenuEntry {
        text: "Show Game Files in Finder"
        onTriggered: menu.footer.model.reveal(menu.footer.model.gameFilesFolder())
    }
    MenuEntry {
        text: "Show Saved Games in Finder"
        onTriggered: menu.footer.model.reveal(menu.footer.model.savedGamesFolder())
    }
    MenuEntry {
        text: "Show Logs in Finder"
        onTriggered: menu.footer.model.reveal(menu.footer.model.logsFolder())
    }
    MenuSeparator {}
    MenuEntry {
        text: "Remove Copied Game Files…"
        onTriggered: menu.footer.removeRequested()
    }
}
