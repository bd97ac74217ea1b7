import QtQuick
import KorrathLumivar

// The sheet in which the user downloads their copy from Steam.
Item {
    required property AppModel model
}
