import QtQuick
import KorrathLumivar.Style
import KorrathLumivar

// The push button filled with the accent colour: large, or of the usual
// size as the default button of a row of the style's own buttons.
Button {
    id: button

    // The label never gets narrower than this.
    property real minimumLabelWidth: 0
    property bool large: true

    font: Theme.body
    leftPadding: large ? Theme.largeButtonHorizontalPadding : Theme.buttonHorizontalPadding
    rightPadding: leftPadding
    topPadding: large ? Theme.largeButtonVerticalPadding : Theme.buttonPadding
    bottomPadding: topPadding
    Accessible.name: text

    contentItem: Label {
        // Even padding on both sides widens a short label to the minimum.
        readonly property real spare: Math.max(0, button.minimumLabelWidth - contentWidth)
        leftPadding: spare / 2
        rightPadding: spare / 2
        text: button.text
        font: button.font
        color: button.enabled ? Theme.accentText : Theme.secondary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }
    background: Rectangle {
        implicitWidth: button.large ? 0 : Theme.buttonMinimumWidth
        implicitHeight: button.large ? 0 : Theme.buttonMinimumHeight
        radius: Theme.buttonRadius
        color: !button.enabled ? Theme.disabledFill : button.down ? Theme.accentPressed : Theme.accent

        // The focus ring, apart from the fill.
        Rectangle {
            visible: button.visualFocus
            anchors.fill: parent
            anchors.margins: -(Theme.focusRingGap + Theme.focusRingWidth)
            radius: parent.radius + Theme.focusRingGap + Theme.focusRingWidth
            color: "transparent"
            border.width: Theme.focusRingWidth
            border.color: Theme.focusRing
        }
    }
}
