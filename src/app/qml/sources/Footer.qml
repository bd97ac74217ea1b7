import QtQuick
import KorrathLumivar.Style
import QtQuick.Layouts
import KorrathLumivar

// The bottom row: the button of the "Maintenance" menu at the trailing edge.
RowLayout {
    id: footer

    required property AppModel model
    signal removeRequested()

    Item {
        Layout.fillWidth: true
    }
    Button {
        id: maintenance

        // The menu, made the first time it is asked for. Untyped: naming the
        // menu's type would load the style's menu files with the window.
        property var menu: null

        objectName: "maintenanceButton"
        text: "Maintenance"
        enabled: !footer.model.busy && !footer.model.gameRunning
        Layout.alignment: Qt.AlignVCenter
        onClicked: {
            if (!menu)
                menu = Qt.createComponent("MaintenanceMenu.qml").createObject(maintenance, { footer: footer })
            menu.open()
        }

        contentItem: RowLayout {
            spacing: Theme.controlSpacing / 2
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
    }
}
