import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import KorrathLumivar

// Asks before the copied game files are removed; shown while shown holds.
// Either choice, or Escape, closes it and emits closed().
Item {
    id: confirmation

    required property AppModel model
    property bool shown: false
    signal closed()

    onShownChanged: shown ? dialog.open() : dialog.close()
    Component.onCompleted: if (shown) dialog.open()

    Dialog {
        id: dialog
        objectName: "removalConfirmation"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(Theme.dialogWidth, confirmation.Window.width - 2 * Theme.windowMargin)
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        title: "Remove the copied game files?"
        padding: Theme.dialogPadding
        topPadding: Theme.dialogSpacing
        bottomPadding: Theme.dialogSpacing
        spacing: 0

        background: RaisedSurface {}
        // The window behind it dimmed, in the dark too.
        Overlay.modal: Rectangle {
            color: Theme.dimming
        }

        header: Label {
            text: dialog.title
            font: Theme.headline
            wrapMode: Text.WordWrap
            topPadding: Theme.dialogPadding
            leftPadding: Theme.dialogPadding
            rightPadding: Theme.dialogPadding
        }

        Label {
            width: dialog.availableWidth
            text: "Your own copy of the game and your saved games are not affected. You can set the game up again at any time."
            wrapMode: Text.WordWrap
        }

        // A row of its own, not a DialogButtonBox: this Qt tells a screen
        // reader that a button box is a list of page tabs.
        footer: Item {
            implicitWidth: row.implicitWidth + 2 * Theme.dialogPadding
            implicitHeight: row.implicitHeight + Theme.dialogPadding

            RowLayout {
                id: row
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.rightMargin: Theme.dialogPadding
                spacing: Theme.controlSpacing

                // The safe choice is the default one, and looks it: filled.
                ProminentButton {
                    id: cancel
                    large: false
                    text: "Cancel"
                    onClicked: dialog.close()
                }
                Button {
                    text: "Remove Game Files"
                    palette.buttonText: Theme.red
                    onClicked: {
                        confirmation.model.removeGameData()
                        dialog.close()
                    }
                }
            }
        }

        // The safe choice has the focus, so Return or Space never removes.
        onOpened: cancel.forceActiveFocus()
        onClosed: confirmation.closed()
    }
}
