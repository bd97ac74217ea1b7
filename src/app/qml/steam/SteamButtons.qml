import QtQuick
import KorrathLumivar.Style
import QtQuick.Layouts
import KorrathLumivar

// The Steam sheet's buttons at the trailing edge: Stop while a download
// runs, else Close or Done with Sign In or Try Again as the default button.
RowLayout {
    id: buttons

    property int step: AppModel.Idle
    property bool running: false

    signal stopRequested()
    signal closeRequested()
    signal startRequested()

    readonly property bool startOffered: !running && (step === AppModel.Idle || step === AppModel.Failed)

    spacing: Theme.controlSpacing

    Item {
        Layout.fillWidth: true
    }
    Button {
        visible: buttons.running
        text: "Stop"
        onClicked: buttons.stopRequested()
    }
    Button {
        visible: !buttons.running && buttons.step !== AppModel.Done
        text: "Close"
        onClicked: buttons.closeRequested()
    }
    Button {
        visible: !buttons.running && buttons.step === AppModel.Done
        text: "Done"
        onClicked: buttons.closeRequested()
    }
    // The default button, filled, as Return presses it.
    ProminentButton {
        visible: buttons.startOffered
        large: false
        highlighted: true
        text: buttons.step === AppModel.Failed ? "Try Again" : "Sign In"
        onClicked: buttons.startRequested()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        // Only while the row is on screen: never from the window behind.
        enabled: buttons.startOffered && buttons.visible
        onActivated: buttons.startRequested()
    }
}
