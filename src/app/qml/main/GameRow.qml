import QtQuick
import KorrathLumivar.Style
import QtQuick.Layouts
import KorrathLumivar

// One title: its name, its state and its Play button.
RowLayout {
    id: row

    // The title's name and state, as a row of the model's titles has them:
    // ready to play, its own files added, and the line that says which.
    required property string name
    required property bool ready
    required property bool added
    required property string statusText
    // Its game is the one running.
    property bool playing: false
    // Nothing can start now: a game runs, or an import or a move.
    property bool blocked: false
    signal playRequested()

    function focusPlay(): void {
        play.forceActiveFocus(Qt.TabFocusReason)
    }

    // The status line's mark for the first state that holds.
    readonly property var status: ready ? { icon: "checkmark.circle.fill", color: Theme.green }
                                : added ? { icon: "hammer.circle", color: Theme.orange }
                                : { icon: "circle.dashed", color: Theme.secondary }

    spacing: Theme.rowSpacing

    ColumnLayout {
        spacing: Theme.rowTextSpacing
        Layout.fillWidth: true
        Label {
            text: "Korrath: " + row.name
            font: Theme.headline
            color: Theme.primary
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        StatusLabel {
            text: row.statusText
            iconName: row.status.icon
            color: row.status.color
            font: Theme.callout
            Layout.fillWidth: true
        }
    }
    ProminentButton {
        id: play
        text: row.playing ? "Playing…" : "Play"
        enabled: row.ready && !row.blocked
        minimumLabelWidth: Theme.playLabelWidth
        // Both rows' buttons read "Play": the name says which game.
        Accessible.name: text + " Korrath: " + row.name
        onClicked: row.playRequested()
    }
}
