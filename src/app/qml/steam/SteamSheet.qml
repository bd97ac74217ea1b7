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

    background: RaisedSurface {}
    // The window behind it dimmed, in the dark too.
    Overlay.modal: Rectangle {
        color: Theme.dimming
    }

    contentItem: ColumnLayout {
        objectName: "steamSheetContent"
        spacing: Theme.sheetSpacing

        Label {
            Layout.fillWidth: true
            font: Theme.title2
            text: "Sign in with Steam"
        }
        SteamStepContent {
            Layout.fillWidth: true
            Layout.fillHeight: true
            step: sheet.model.steamStep
            code: sheet.model.steamQR // qmllint disable
            progress: sheet.model.steamProgress
            file: sheet.model.steamFile
            error: sheet.model.steamError
            gameFolder: sheet.model.gameFilesPath
            expectedBytes: sheet.model.steamExpectedBytes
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
