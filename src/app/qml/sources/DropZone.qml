import QtQuick
import KorrathLumivar

// The dashed area that takes dropped folders, with the busy indicator.
Item {
    required property AppModel model
}
