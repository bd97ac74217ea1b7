import QtQuick
import KorrathLumivar

// What is installed: the card with a row per title.
Item {
    required property AppModel model
}
