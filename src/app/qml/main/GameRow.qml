import QtQuick
import KorrathLumivar.Style
import QtQuick.Layouts
import KorrathLumivar

// One title: its name, its state and its Play button.
RowLayout {
    id: row

    property string name
    // Ready to play, its own files added, its videos there.
    property bool ready: false
    property bool added: false
    property bool videos: false
    // Its game is the one running.
    property bool playing: false
    // Nothing can start now: a game runs, or an import or a move.
    property bool blocked: false
    signal playRequested()

    function focusPlay(): void {
        play.forceActiveFocus(Qt.TabFocusReason)
    }

    // The status line for the first state that holds.
    readonly property var status: ready ? { text: videos ? "Ready to play" : "Ready to play (without the lumivar videos)",
                                            icon: "checkmark.circle.fill", color: Theme.green }
                                : added ? { text: "Waiting for the shared files", icon: "hammer.circle", color: Theme.orange }
                                : { text: "Not added: its files were not in the copy you added", icon: "circle.dashed",
                                    color: Theme.secondary }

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
            text: row.status.text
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
