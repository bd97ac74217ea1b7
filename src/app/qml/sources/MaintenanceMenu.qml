import QtQuick
import KorrathLumivar.Style
import QtQuick.Templates as T
import KorrathLumivar

// The "Maintenance" menu, above the button it opens from (its parent): where
// the game files are kept, showing folders and removing the copied files.
CommandMenu {
    id: menu

    // The footer it belongs to: the model, and where removal is asked for.
    required property Footer footer

    objectName: "maintenanceMenu"
    title: "Maintenance"
    // Above the button: the footer sits at the bottom of the window.
    y: -height
    x: parent.width - width
    enabled: parent.enabled

    // Not while KORV_HOME names the folder of everything: the game files
    // stay there, and the tooltip says so. A disabled entry sees no hover of
    // its own; its hover handler still does.
    CommandItem {
        objectName: "keepGameFilesOn"
        text: "Keep Game Files On…"
        enabled: menu.footer.model.gameFolderFixed === ""
        onTriggered: menu.footer.model.chooseGameFolder()
        T.ToolTip.text: menu.footer.model.gameFolderFixed
        T.ToolTip.visible: !enabled && fixedHover.hovered
        T.ToolTip.delay: Theme.toolTipDelay
        Accessible.description: T.ToolTip.text

        HoverHandler {
            id: fixedHover
        }
    }
    CommandItem {
        text: "Show Game Files in " + AppInfo.fileManager
        onTriggered: menu.footer.model.reveal(menu.footer.model.gameFilesFolder)
    }
    CommandItem {
        text: "Show Saved Games in " + AppInfo.fileManager
        onTriggered: menu.footer.model.reveal(menu.footer.model.savedGamesFolder)
    }
    CommandItem {
        text: "Show Logs in " + AppInfo.fileManager
        onTriggered: menu.footer.model.reveal(menu.footer.model.logsFolder)
    }
    MenuSeparator {}
    CommandItem {
        text: "Remove Copied Game Files…"
        onTriggered: menu.footer.removeRequested()
    }
}
