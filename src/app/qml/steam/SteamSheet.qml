import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import KorrathLumivar

// The sheet in which the user downloads their copy from Steam: modal over
// the window while the model shows it. While a download runs only Stop can
// change it; otherwise Escape closes it. Closing stops nothing.
Popup {
    id: sheet

    required property AppModel model

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Theme.sheetWidth
    // Within the window: on a short one the code gets smaller.
    height: Math.min(implicitHeight, parent.height - 2 * Theme.windowMargin)
    padding: Theme.sheetPadding
    modal: true
    focus: true
    visible: model.steamShown
    closePolicy: model.steamRunning ? Popup.NoAutoClose : Popup.CloseOnEscape
    onClosed: model.steamShown = false
    // The element a reader meets is the popup's own item, around the content.
    Component.onCompleted: contentItem.parent.Accessible.name = "Sign in with Steam"

    background: RaisedSurface {}
    // The window behind it dimmed, in the dark too.
    Overlay.modal: Rectangle {
        color: Theme.dimming
    }

    contentItem: ColumnLayout {
        objectName: "steamSheetContent"
        spacing: Theme.sheetSpacing

        // A Text, not a Label: this Qt makes every Label's role static text.
        Text {
            Layout.fillWidth: true
            font: Theme.title2
            color: Theme.primary
            text: "Sign in with Steam"
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        // One size across the steps: as tall as the tallest, the scan step
        // with its code at full size, measured from a copy never shown.
        // A shorter step keeps to the top, the buttons to the bottom.
        // No ids in here: an id would make the deferred content item
        // immediate, which the linter refuses.
        Item {
            property real scanHeight: 0
            property real stepHeight: 0
            implicitHeight: Math.max(scanHeight, stepHeight)
            Layout.fillWidth: true
            Layout.fillHeight: true

            SteamStepContent {
                visible: false
                anchors.left: parent.left
                anchors.right: parent.right
                step: AppModel.Scan
                reservesCode: true
                onImplicitHeightChanged: parent.scanHeight = implicitHeight
                Component.onCompleted: parent.scanHeight = implicitHeight
            }
            // At its own height, or shorter where the window is: its code shrinks.
            SteamStepContent {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: Math.min(implicitHeight, parent.height)
                step: sheet.model.steamStep
                code: sheet.model.steamQR // qmllint disable
                progress: sheet.model.steamProgress
                file: sheet.model.steamFile
                detail: sheet.model.steamDetail
                error: sheet.model.steamError
                gameFolder: sheet.model.gameFilesPath
                expectedBytes: sheet.model.steamExpectedBytes
                onImplicitHeightChanged: parent.stepHeight = implicitHeight
                Component.onCompleted: parent.stepHeight = implicitHeight
            }
        }
        SteamButtons {
            Layout.fillWidth: true
            step: sheet.model.steamStep
            running: sheet.model.steamRunning
            onStopRequested: sheet.model.stopSteam()
            onCloseRequested: sheet.close()
            onStartRequested: sheet.model.startSteam()
        }
    }
}
