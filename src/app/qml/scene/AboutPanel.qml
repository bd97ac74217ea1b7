import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import KorrathLumivar

// The About panel: the application's icon, name and version, and the
// credits, selectable, in a modal panel of fixed size.
Window {
    id: panel

    property string credits

    title: "About " + AppIdentity.name
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    color: Theme.background
    width: Theme.aboutWidth
    height: content.implicitHeight + 2 * Theme.aboutMargin
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: Theme.aboutMargin
        spacing: Theme.aboutSpacing

        Image {
            Layout.alignment: Qt.AlignHCenter
            source: AppIdentity.icon
            sourceSize: Qt.size(Theme.aboutIconSize, Theme.aboutIconSize)
            Accessible.ignored: true
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: AppIdentity.name
            font: Theme.title2
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Version " + AppIdentity.version
            font: Theme.callout
            color: Theme.secondary
        }
        TextEdit {
            id: creditsText
            Layout.fillWidth: true
            Layout.topMargin: Theme.aboutSpacing
            text: panel.credits
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            horizontalAlignment: TextEdit.AlignHCenter
            readOnly: true
            selectByMouse: true
            font: Theme.credits
            color: Theme.label
            selectionColor: Theme.accent
            selectedTextColor: Theme.palette.highlightedText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Shortcut {
        sequence: StandardKey.Cancel
        onActivated: panel.close()
    }
}
