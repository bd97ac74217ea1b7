import QtQuick
import KorrathLumivar.Style
import QtQuick.Layouts
import KorrathLumivar

// What the drop zone shows while something is being copied or moved: what
// it is doing, how far it got, and the button that stops it.
ColumnLayout {
    id: busy

    // What the copy or move is doing.
    property string status
    // The fraction done, from 0 to 1; undefined while none is known.
    property var progress
    // How much of how much and the time left; empty while not known.
    property string detail
    signal cancelRequested()

    objectName: "busyContent"
    spacing: Theme.itemSpacing

    BusyIndicator {
        objectName: "busySpinner"
        visible: busy.progress === undefined
        running: visible
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Theme.smallSpinner
        Layout.preferredHeight: Theme.smallSpinner
        Accessible.name: busy.status
    }
    ProgressLine {
        objectName: "busyBar"
        visible: busy.progress !== undefined
        value: visible ? busy.progress : 0
        Layout.fillWidth: true
        // The busy line, then how far.
        Accessible.name: busy.status
        Accessible.description: Math.trunc(value * 100) + "%" + (busy.detail !== "" ? ", " + busy.detail : "")
    }
    Label {
        objectName: "busyStatus"
        text: busy.status
        textFormat: Text.PlainText
        font: Theme.callout
        elide: Text.ElideMiddle
        horizontalAlignment: Text.AlignHCenter
        Layout.fillWidth: true
    }
    Label {
        objectName: "busyDetail"
        visible: busy.detail !== ""
        text: busy.detail
        font: Theme.caption
        color: Theme.secondary
        horizontalAlignment: Text.AlignHCenter
        Layout.fillWidth: true
    }
    Button {
        text: "Cancel"
        Layout.alignment: Qt.AlignHCenter
        onClicked: busy.cancelRequested()
    }
}
