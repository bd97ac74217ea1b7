import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import KorrathLumivar

// A control drawn as a hyperlink: an optional icon, then the text, in the
// link colour, underlined while the pointer is over it.
AbstractButton {
    id: link

    property string iconName
    property string toolTip

    font: Theme.callout
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.description: toolTip

    ToolTip.visible: hovered && toolTip !== ""
    ToolTip.text: toolTip
    ToolTip.delay: Theme.toolTipDelay

    contentItem: RowLayout {
        spacing: Theme.labelSpacing / 2
        Icon {
            visible: link.iconName !== ""
            name: link.iconName
            size: link.font.pointSize
            color: Theme.link
        }
        Label {
            text: link.text
            font.pointSize: link.font.pointSize
            font.weight: link.font.weight
            font.underline: link.hovered
            color: Theme.link
            Accessible.ignored: true
        }
    }
    background: Item {
        Rectangle {
            visible: link.visualFocus
            anchors.fill: parent
            anchors.margins: -3
            color: "transparent"
            radius: Theme.buttonRadius / 2
            border.width: 2
            border.color: Theme.focusRing
        }
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
