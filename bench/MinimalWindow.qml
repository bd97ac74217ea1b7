import QtQuick
import QtQuick.Controls

ApplicationWindow {
    title: "Minimal"
    visible: true
    width: 620
    height: 640

    Label {
        anchors.centerIn: parent
        text: "Minimal"
    }
}
