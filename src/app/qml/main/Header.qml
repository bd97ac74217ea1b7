import QtQuick
import KorrathLumivar.Style
import QtQuick.Layouts
import KorrathLumivar

// The header: name, subtitle, version, links and the update status.
ColumnLayout {
    spacing: Theme.headerSpacing

    // A Text, not a Label: this Qt makes every Label's role static text.
    Text {
        text: AppInfo.displayName
        font: Theme.largeTitle
        color: Theme.primary
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Label {
        text: "Korrath Lumivar: Emberis and Sylvane, native on the Mac"
        font: Theme.body
        color: Theme.secondary
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
    Label {
        text: "Version " + AppInfo.version
        font: Theme.callout
        color: Theme.secondary
    }
    RowLayout {
        spacing: Theme.linkSpacing
        LinkButton {
            text: AppInfo.websiteHost
            toolTip: "Open the Quillmoor website in your browser"
            onClicked: Qt.openUrlExternally(AppInfo.website)
        }
        LinkButton {
            text: "Discord"
            iconName: "bubble.left.and.bubble.right.fill"
            toolTip: "Join the Quillmoor Discord for help and news"
            onClicked: Qt.openUrlExternally(AppInfo.discord)
        }
        LinkButton {
            text: "Support on Ko-fi"
            iconName: "heart.fill"
            toolTip: "Leave an optional donation on Ko-fi. It does not unlock anything."
            onClicked: Qt.openUrlExternally(AppInfo.kofi)
        }
    }
    UpdateStatusView {
        objectName: "updateStatus"
    }
}
