import QtQuick
import QtQuick.Controls
import KorrathLumivar

// The large push button filled with the accent colour.
Button {
    id: button

    // The label never gets narrower than this.
    property real minimumLabelWidth: 0

    font: Theme.body
    leftPadding: Theme.largeButtonHorizontalPadding
    rightPadding: Theme.largeButtonHorizontalPadding
    topPadding: Theme.largeButtonVerticalPadding
    bottomPadding: Theme.largeButtonVerticalPadding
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
        radius: Theme.buttonRadius
        color: !button.enabled ? Theme.disabledFill : button.down ? Theme.accentPressed : Theme.accent
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.primary
    }
}
