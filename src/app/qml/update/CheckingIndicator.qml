import QtQuick
import KorrathLumivar.Style
import KorrathLumivar

// The update line's small spinner while a check runs; the line's text says
// what it does.
BusyIndicator {
    implicitWidth: Theme.miniIndicatorSize
    implicitHeight: Theme.miniIndicatorSize
    padding: 0
    Accessible.ignored: true
}
