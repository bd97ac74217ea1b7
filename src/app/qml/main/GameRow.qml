import QtQuick
import KorrathLumivar

// One title: its name, its state and its Play button.
Item {
}
