import QtQuick
import KorrathLumivar.Style
import QtQuick.Layouts
import KorrathLumivar

// The offer of a copy of the collection found on this computer, with the
// button that adds it.
RowLayout {
    id: line
    objectName: "foundCopyLine"

    // The copy's folder.
    property string path
    signal addRequested()

    function focusAdd(): void {
        add.forceActiveFocus(Qt.TabFocusReason)
    }

    spacing: Theme.cardSpacing

    Icon {
        name: "folder"
        color: Theme.secondary
        Layout.alignment: Qt.AlignVCenter
    }
    Label {
        id: offer
        objectName: "foundCopyText"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        text: "Found a copy in " + line.path + "."
        textFormat: Text.PlainText
        font: Theme.callout
        color: Theme.secondary
        // A long path breaks where it must rather than widening the window.
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Button {
        id: add
        objectName: "addFoundCopyButton"
        Layout.alignment: Qt.AlignVCenter
        text: "Add This Copy"
        Accessible.name: text
        Accessible.description: offer.text
        onClicked: line.addRequested()
    }
}
