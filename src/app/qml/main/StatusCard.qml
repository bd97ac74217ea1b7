import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import KorrathLumivar

// What is installed: the card with a row per title.
Rectangle {
    id: card

    required property AppModel model

    radius: Theme.cardRadius
    color: Theme.cardBackground
    implicitHeight: column.implicitHeight + 2 * Theme.cardPadding

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.cardPadding
        spacing: Theme.cardSpacing

        StatusLabel {
            visible: !card.model.any
            text: "Not set up yet"
            iconName: "exclamationmark.circle"
            color: Theme.orange
            Layout.fillWidth: true
        }
        Label {
            visible: !card.model.any
            text: "Point " + AppInfo.displayName + " at your own copy of the Korrath Lumivar Collection: the game's folder from Steam or the Halvard app (the one with a Data folder inside), copied from a PC or a drive."
            font: Theme.callout
            color: Theme.secondary
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        StatusLabel {
            visible: card.model.any && card.model.missing.length > 0
            text: "Almost ready"
            iconName: "hammer.circle"
            color: Theme.orange
            Layout.fillWidth: true
        }
        Label {
            visible: card.model.any && card.model.missing.length > 0
            text: "Still needed: " + card.model.missing.join(", ") + ". Add the Lumivar Collection's folder again." // qmllint disable type
            font: Theme.callout
            color: Theme.secondary
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        Repeater {
            model: card.model.any ? GameFiles.titles : []
            GameRow {
                required property var modelData
                name: modelData.name
                ready: card.model.ready.includes(modelData.key) // qmllint disable unqualified
                added: card.model.installed.includes(modelData.key) // qmllint disable unqualified
                videos: card.model.videos.includes(modelData.key) // qmllint disable unqualified
                playing: card.model.playing === modelData.key // qmllint disable unqualified
                blocked: card.model.gameRunning || card.model.busy // qmllint disable unqualified
                Layout.fillWidth: true
                onPlayRequested: card.model.play(modelData.key) // qmllint disable unqualified
            }
        }
    }
}
