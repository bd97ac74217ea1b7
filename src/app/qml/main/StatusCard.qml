import QtQuick
import KorrathLumivar.Style
import QtQuick.Layouts
import KorrathLumivar

// What is installed: the card with a row per title.
Rectangle {
    id: card

    required property AppModel model

    radius: Theme.cardRadius
    color: Theme.cardBackground
    implicitHeight: column.implicitHeight + 2 * Theme.cardPadding

    // Before the rows, the one state of the card that needs saying: nothing
    // set up, with or without the first import running, or shared files
    // still missing. One line and its explanation serve all three, so that
    // the card lays out no text it does not show.
    readonly property bool settingUp: !model.any && model.busy
    readonly property bool notSetUp: !model.any && !model.busy
    readonly property bool almostReady: model.any && model.missing.length > 0
    readonly property string heading: settingUp ? "Setting up the game files…"
                                    : notSetUp ? "Not set up yet"
                                    : almostReady ? "Almost ready" : ""
    readonly property string explanation: settingUp ? "The files the games need are being copied from your copy; the progress is shown below."
                                        : notSetUp ? "Point " + AppInfo.displayName + " at your own copy of the Korrath Lumivar Collection: the game's folder from Steam or the Halvard app (the one with a Data folder inside), copied from a PC or a drive."
                                        : almostReady ? "Still needed: " + model.missing.join(", ") + ". Add the Lumivar Collection's folder again." // qmllint disable type
                                        : ""

    // Gives the keyboard to the first ready title's Play; false when none is ready.
    function focusFirstPlay(): bool {
        for (let index = 0; index < rows.count; ++index) {
            const row = rows.itemAt(index)
            if (row.ready && row.enabled) {
                row.focusPlay()
                return true
            }
        }
        return false
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.cardPadding
        spacing: Theme.cardSpacing

        StatusLabel {
            visible: card.heading !== ""
            text: card.heading
            iconName: card.notSetUp ? "exclamationmark.circle" : "hammer.circle"
            color: Theme.orange
            Layout.fillWidth: true
        }
        Label {
            visible: card.heading !== ""
            text: card.explanation
            font: Theme.callout
            color: Theme.secondary
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        // One row per title, made once there is some game data, and kept
        // while its model updates them. (This Qt's linter does not see this
        // file's ids from inside a delegate; they are there.)
        Repeater {
            id: rows
            model: card.model.any ? card.model.titles : null
            // qmllint disable unqualified
            GameRow {
                required property string key

                playing: card.model.playing === key
                blocked: card.model.gameRunning || card.model.busy
                Layout.fillWidth: true
                onPlayRequested: card.model.play(key)
            }
            // qmllint enable unqualified
        }
    }
}
