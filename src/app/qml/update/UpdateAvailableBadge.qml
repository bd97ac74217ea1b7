import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import KorrathLumivar

// The glowing amber link to a newer release. Its glow pulses between weak
// and strong while motion is allowed, and rests at the weak glow, without
// any animation, while the desktop asks for reduced motion.
AbstractButton {
    id: badge

    property string version
    property url address
    property bool reduceMotion: ReduceMotion.reduced
    signal openRequested(url address)

    // Pulsing: exactly when motion is allowed.
    readonly property bool glowing: !reduceMotion
    // 0 at the weak glow, 1 at the strong one.
    property real glowLevel: 0
    readonly property real glowOpacity: Theme.weakGlowOpacity + (Theme.strongGlowOpacity - Theme.weakGlowOpacity) * glowLevel
    readonly property real glowRadius: Theme.weakGlowRadius + (Theme.strongGlowRadius - Theme.weakGlowRadius) * glowLevel
    readonly property alias pulsing: pulse.running
    readonly property string toolTip: "Download " + AppInfo.displayName + " " + version

    text: "Update Available · " + version
    font: Theme.calloutSemibold
    leftPadding: Theme.badgeHorizontalPadding
    rightPadding: Theme.badgeHorizontalPadding
    topPadding: Theme.badgeVerticalPadding
    bottomPadding: Theme.badgeVerticalPadding
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.description: toolTip
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: openRequested(address)

    ToolTip.visible: hovered
    ToolTip.text: toolTip
    ToolTip.delay: Qt.styleHints.mousePressAndHoldInterval // qmllint disable type

    onGlowingChanged: if (!glowing) glowLevel = 0
    SequentialAnimation {
        id: pulse
        running: badge.glowing && badge.visible
        loops: Animation.Infinite
        NumberAnimation {
            target: badge; property: "glowLevel"; from: 0; to: 1
            duration: Theme.glowPulseDuration; easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            target: badge; property: "glowLevel"; from: 1; to: 0
            duration: Theme.glowPulseDuration; easing.type: Easing.InOutQuad
        }
        onStopped: badge.glowLevel = 0
    }

    contentItem: RowLayout {
        spacing: Theme.labelSpacing / 2
        Icon {
            name: "arrow.down.circle.fill"
            size: badge.font.pointSize
            color: Theme.amberText
        }
        Label {
            text: badge.text
            font: badge.font
            color: Theme.amberText
            Accessible.ignored: true
        }
    }
    background: Item {
        // The glow: rings outside the capsule, fading with the distance.
        Repeater {
            model: Math.ceil(Theme.strongGlowRadius)
            Rectangle {
                required property int index
                readonly property real fade: Math.max(0, 1 - (index + 0.5) / badge.glowRadius) // qmllint disable unqualified
                visible: fade > 0
                anchors.centerIn: parent
                width: parent.width + 2 * (index + 1)
                height: parent.height + 2 * (index + 1)
                radius: height / 2
                color: "transparent"
                border.width: 1
                border.color: Qt.alpha(Theme.amber, badge.glowOpacity * fade * fade) // qmllint disable unqualified
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.alpha(Theme.amber, 0.12)
            border.width: 1
            border.color: Qt.alpha(Theme.amber, 0.65)
        }
        Rectangle {
            visible: badge.visualFocus
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: Theme.focusRing
        }
    }
}
