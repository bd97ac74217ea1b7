import QtQuick
import KorrathLumivar.Style
import QtQuick.Templates as T
import QtQuick.Layouts
import KorrathLumivar

// A control drawn as a hyperlink: an optional icon, then the text, in the
// link colour, underlined while the pointer is over it. An item, not a
// button: this Qt tells a screen reader that every button is a push
// button, whatever role it is given.
Item {
    id: link

    property string text
    property string iconName
    property string toolTip
    property font font: Theme.callout
    readonly property bool hovered: hover.hovered
    signal clicked()

    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.description: toolTip
    Accessible.focusable: true
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()

    T.ToolTip.visible: hovered && toolTip !== ""
    T.ToolTip.text: toolTip
    T.ToolTip.delay: Theme.toolTipDelay

    RowLayout {
        id: content
        anchors.fill: parent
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
    Rectangle {
        visible: link.activeFocus
        anchors.fill: parent
        anchors.margins: -3
        color: "transparent"
        radius: Theme.buttonRadius / 2
        border.width: 2
        border.color: Theme.focusRing
    }
    TapHandler {
        onTapped: link.clicked()
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
