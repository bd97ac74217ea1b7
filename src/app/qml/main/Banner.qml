import QtQuick
import KorrathLumivar

// The result or failure of the last action.
Item {
    property var message
    signal closeRequested()
}
