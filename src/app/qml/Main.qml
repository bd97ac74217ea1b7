import QtQuick
import QtQuick.Controls
import KorrathLumivar

// The application's one window, its menus and the About panel.
ApplicationWindow {
    id: window

    required property AppModel model

    // Builds the credits afresh and brings the one About panel to the front.
    function showAbout() {
        about.credits = AppInfo.credits()
        about.show()
        about.raise()
        about.requestActivate()
    }

    title: AppInfo.displayName
    visible: true
    minimumWidth: 560
    minimumHeight: 580
    width: 620
    height: 640
    // The menu bar and the panels over the content follow the desktop's
    // palette too, not only the content.
    Component.onCompleted: Theme.applyPalette(window)

    // The commands, in place of the standard new-window group: adding game
    // files (never disabled: the model decides), quitting and About.
    menuBar: AppMenuBar {
        Menu {
            title: "&File"

            CommandItem {
                text: "&Add Game Files…"
                shortcutText: addGameFiles.nativeText
                onTriggered: window.model.chooseFiles()
            }
            MenuSeparator {}
            CommandItem {
                text: "&Quit"
                shortcutText: quit.nativeText
                onTriggered: Qt.quit()
            }
        }
        Menu {
            title: "&Help"

            CommandItem {
                text: "&About " + AppInfo.displayName
                onTriggered: window.showAbout()
            }
        }
    }

    Shortcut {
        id: addGameFiles
        sequence: StandardKey.Open // qmllint disable unqualified
        onActivated: window.model.chooseFiles()
    }
    Shortcut {
        id: quit
        sequence: StandardKey.Quit // qmllint disable unqualified
        onActivated: Qt.quit()
    }

    ContentView {
        anchors.fill: parent
        model: window.model
    }

    AboutPanel {
        id: about
        objectName: "aboutPanel"
    }
}
