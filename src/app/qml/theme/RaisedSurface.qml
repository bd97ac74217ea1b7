import QtQuick
import KorrathLumivar

// The surface of a panel raised over the window, with a soft shadow that
// falls a little below it: rings of faint shade, darkest at the edge.
Item {
    Repeater {
        model: Theme.shadowSize
        Rectangle {
            required property int index
            readonly property real spread: Theme.shadowSize - index
            x: -spread
            y: -spread + Theme.shadowOffset
            width: parent.width + 2 * spread
            height: parent.height + 2 * spread
            radius: Theme.sheetRadius + spread
            // Summed over the rings inside it, the shade fades outwards.
            color: Qt.rgba(0, 0, 0, Theme.shadowOpacity / Theme.shadowSize)
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.sheetRadius
        color: Theme.raisedBackground
        border.color: Theme.separator
    }
}
