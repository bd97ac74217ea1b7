import QtQuick
import KorrathLumivar.Style
import KorrathLumivar

// A progress bar that draws its fraction, or while it has none
// (indeterminate) a piece that sweeps across, resting while the desktop asks
// for reduced motion. Drawn here, not by the style: the style's bar loads a
// pattern for unknown fractions that Qt 6.4 never frees.
ProgressBar {
    id: bar

    from: 0
    to: 1
    // This Qt gives a reader no value of a bar: the percentage is in the
    // description.
    Accessible.description: indeterminate ? "" : Math.trunc(value * 100) + "%"

    // Where the sweeping piece starts, as a share of the bar's width.
    property real sweep
    NumberAnimation on sweep {
        running: bar.indeterminate && bar.visible && !ReduceMotion.reduced
        loops: Animation.Infinite
        from: -0.25
        to: 1
        duration: Theme.glowPulseDuration
    }

    contentItem: Item {
        implicitWidth: bar.background.implicitWidth
        implicitHeight: bar.background.implicitHeight
        clip: true

        Rectangle {
            x: bar.indeterminate ? bar.sweep * parent.width : 0
            width: (bar.indeterminate ? 0.25 : bar.visualPosition) * parent.width
            height: parent.height
            radius: Theme.progressRadius
            color: bar.palette.highlight
            border.color: Qt.darker(bar.palette.highlight, 1.4)
        }
    }
}
