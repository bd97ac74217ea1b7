import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import KorrathLumivar

// The window's content, top to bottom: who the application is, what is
// installed, the last action's result, where game files come from and the
// maintenance menu; with the Steam sheet and the removal confirmation.
Item {
    id: content

    required property AppModel model
    // True while a drag with files hovers over the drop zone.
    property bool dropTargeted: false
    // True while the removal confirmation is shown.
    property bool confirmRemove: false

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.windowMargin
        spacing: Theme.sectionSpacing

        Header {
            Layout.fillWidth: true
        }
        StatusCard {
            Layout.fillWidth: true
            model: content.model
        }
        Banner {
            Layout.fillWidth: true
            visible: content.model.message !== undefined
            message: content.model.message
            onCloseRequested: content.model.clearMessage()
        }
        SourcesSection {
            Layout.fillWidth: true
            model: content.model
            onDropTargetedChanged: content.dropTargeted = dropTargeted
        }
        Item {
            Layout.fillHeight: true
        }
        Footer {
            Layout.fillWidth: true
            model: content.model
            onRemoveRequested: content.confirmRemove = true
        }
    }

    SteamSheet {
        model: content.model
    }
    RemovalConfirmation {
        model: content.model
        shown: content.confirmRemove
        onClosed: content.confirmRemove = false
    }
}
