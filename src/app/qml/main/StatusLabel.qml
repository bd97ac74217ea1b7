import QtQuick
import KorrathLumivar.Style
import QtQuick.Layouts
import KorrathLumivar

// A label with its icon before the text, both in one colour.
RowLayout {
    id: statusLabel

    property alias text: label.text
    property alias iconName: icon.name
    property color color: Theme.primary
    property font font: Theme.body

    spacing: Theme.labelSpacing

    Icon {
        id: icon
        size: statusLabel.font.pointSize
        color: statusLabel.color
        Layout.alignment: Qt.AlignTop
    }
    Label {
        id: label
        font: statusLabel.font
        color: statusLabel.color
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
    }
}
