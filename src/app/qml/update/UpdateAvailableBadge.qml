import QtQuick
import KorrathLumivar.Style
import QtQuick.Templates as T
import QtQuick.Layouts
import KorrathLumivar

// The glowing amber link to a newer release. Its glow pulses between weak
// and strong while motion is allowed, and rests at the weak glow, without
// any animation, while the desktop asks for reduced motion. An item, not a
// button: this Qt tells a screen reader that every button is a push button,
// whatever role it is given.
Item {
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

    readonly property string text: "Update Available · " + version
    readonly property font font: Theme.calloutSemibold
    readonly property bool hovered: hover.hovered
    readonly property alias contentItem: content
    signal clicked()

    implicitWidth: content.implicitWidth + 2 * Theme.badgeHorizontalPadding
    implicitHeight: content.implicitHeight + 2 * Theme.badgeVerticalPadding
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.description: toolTip
    Accessible.focusable: true
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()
    onClicked: openRequested(address)

    T.ToolTip.visible: hovered
    T.ToolTip.text: toolTip
    T.ToolTip.delay: Theme.toolTipDelay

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

    RowLayout {
        id: content
        x: Theme.badgeHorizontalPadding
        y: Theme.badgeVerticalPadding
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
    // Under the text: the glow, the capsule and the focus ring.
    Item {
        anchors.fill: parent
        z: -1
        // The glow: rings outside the capsule, fading with the distance, out
        // to the glow's radius; painted again whenever the glow changes.
        Canvas {
            readonly property real reach: Math.ceil(Theme.strongGlowRadius)
            readonly property real glowRadius: badge.glowRadius
            readonly property real glowOpacity: badge.glowOpacity
            anchors.fill: parent
            anchors.margins: -reach
            onGlowRadiusChanged: requestPaint()
            onGlowOpacityChanged: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                const context = getContext("2d")
                context.reset()
                context.lineWidth = 1
                for (let ring = 0; ring < reach; ++ring) {
                    const fade = Math.max(0, 1 - (ring + 0.5) / glowRadius)
                    if (fade === 0)
                        break
                    const inset = reach - ring - 0.5
                    const ringHeight = height - 2 * inset
                    context.strokeStyle = Qt.alpha(Theme.amber, glowOpacity * fade * fade)
                    context.beginPath()
                    context.roundedRect(inset, inset, width - 2 * inset, ringHeight, ringHeight / 2, ringHeight / 2)
                    context.stroke()
                }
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
            visible: badge.activeFocus
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: Theme.focusRing
        }
    }
    TapHandler {
        onTapped: badge.clicked()
    }
    HoverHandler {
        id: hover
    }
}
