import QtQuick
import KorrathLumivar.Style
import QtQuick.Layouts
import KorrathLumivar

// The result or failure of the last action. Its text wraps, and can be
// selected and copied.
Rectangle {
    id: banner

    property bool error: false
    property string text
    signal closeRequested()

    readonly property color messageColor: error ? Theme.red : Theme.blue

    radius: Theme.bannerRadius
    color: error ? Theme.errorBackground : Theme.infoBackground
    implicitHeight: row.implicitHeight + 2 * Theme.bannerPadding
    // An alert: a screen reader reads it out as it appears.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: (error ? "Error: " : "") + text

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.bannerPadding
        spacing: Theme.controlSpacing

        Icon {
            name: banner.error ? "xmark.octagon.fill" : "info.circle.fill"
            color: banner.messageColor
            Layout.alignment: Qt.AlignTop
        }
        TextEdit {
            text: banner.text
            readOnly: true
            selectByMouse: true
            selectByKeyboard: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font: Theme.body
            color: Theme.primary
            selectionColor: Theme.palette.highlight
            selectedTextColor: Theme.palette.highlightedText
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.readOnly: true
        }
        AbstractButton {
            id: close
            padding: 0
            focusPolicy: Qt.StrongFocus
            Layout.alignment: Qt.AlignTop
            Accessible.role: Accessible.Button
            Accessible.name: "Close Message"
            contentItem: Icon {
                name: "xmark.circle"
                color: close.down ? Theme.primary : Theme.secondary
            }
            background: Rectangle {
                color: "transparent"
                radius: width / 2
                border.width: close.visualFocus ? 2 : 0
                border.color: Theme.focusRing
            }
            onClicked: banner.closeRequested()
        }
    }
}
