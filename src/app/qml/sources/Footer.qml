import QtQuick
import KorrathLumivar

// The maintenance menu at the bottom of the window.
Item {
    required property AppModel model
    signal removeRequested()
}
