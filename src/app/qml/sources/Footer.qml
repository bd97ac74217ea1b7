import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import KorrathLumivar

// The bottom row: the "Maintenance" menu at the trailing edge, for where the
// game files are kept, showing folders and removing the copied files.
RowLayout {
    id: footer

    required property AppModel model
    signal removeRequested()

    Item {
        Layout.fillWidth: true
    }
    Button {
        id: maintenance
        objectName: "maintenanceButton"
        text: "Maintenance"
        enabled: !footer.model.busy && !footer.model.gameRunning
        Layout.alignment: Qt.AlignVCenter
        onClicked: menu.open()

        contentItem: RowLayout {
            spacing: Theme.buttonSpacing / 2
            Label {
                text: maintenance.text
                font: maintenance.font
                color: maintenance.palette.buttonText
                Accessible.ignored: true
            }
            Icon {
                name: "chevron.down"
                color: maintenance.palette.buttonText
            }
        }

        Menu {
            id: menu
            objectName: "maintenanceMenu"
            // Above the button: the footer sits at the bottom of the window.
            y: -height
            x: maintenance.width - width
            enabled: maintenance.enabled

            MenuItem {
                text: "Keep Game Files On…"
                onTriggered: footer.model.chooseGameFolder()
            }
            // The folder is asked for now: it follows a location just changed.
            MenuItem {
                text: "Show Game Files in Finder"
                onTriggered: footer.model.reveal(footer.model.gameFilesFolder())
            }
            MenuItem {
                text: "Show Saved Games in Finder"
                onTriggered: footer.model.reveal(footer.model.savedGamesFolder())
            }
            MenuItem {
                text: "Show Logs in Finder"
                onTriggered: footer.model.reveal(footer.model.logsFolder())
            }
            MenuSeparator {}
            MenuItem {
                text: "Remove Copied Game Files…"
                onTriggered: footer.removeRequested()
            }
        }
    }
}
