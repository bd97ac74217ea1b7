import QtQuick
import KorrathLumivar

// Where the game files come from: the drop zone and its buttons.
Item {
    required property AppModel model
    property bool dropTargeted: false
    signal removeRequested()
}
