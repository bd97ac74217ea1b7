import QtQuick
import QtQuick.Controls
import KorrathLumivar

// The application's one window.
ApplicationWindow {
    id: window

    required property AppModel model

    title: "Korrath Lumivar for Mac"
    visible: true
    minimumWidth: 560
    minimumHeight: 580
    width: 620
    height: 640

    ContentView {
        anchors.fill: parent
        model: window.model
    }
}
