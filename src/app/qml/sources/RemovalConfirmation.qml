import QtQuick
import QtQuick.Controls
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

        Label {
            width: dialog.availableWidth
            text: "Your own copy of the game and your saved games are not affected. You can set the game up again at any time."
            wrapMode: Text.WordWrap
        }

        footer: DialogButtonBox {
            id: buttons
            standardButtons: DialogButtonBox.Cancel

            Button {
                text: "Remove Game Files"
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                palette.buttonText: Theme.red
                onClicked: {
                    confirmation.model.removeGameData()
                    dialog.close()
                }
            }
        }

        // The safe choice has the focus, so Return or Space never removes.
        onOpened: buttons.standardButton(DialogButtonBox.Cancel).forceActiveFocus()
        onClosed: confirmation.closed()
    }
}
