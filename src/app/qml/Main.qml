import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    title: "Korrath Lumivar for Mac"
    visible: true
    minimumWidth: 560
    minimumHeight: 580
    width: 620
    height: 640
}
