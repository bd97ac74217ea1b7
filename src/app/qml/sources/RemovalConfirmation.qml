import QtQuick
import KorrathLumivar

// Asks before the copied game files are removed.
Item {
    required property AppModel model
    property bool shown: false
    signal closed()
}
