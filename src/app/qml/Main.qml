import QtQuick
import KorrathLumivar.Style
import KorrathLumivar

// The application's one window, its menus and the About panel.
ApplicationWindow {
    id: window

    required property AppModel model

    // An import, a move, a removal or a download runs: the window tells a
    // screen reader it is busy.
    readonly property bool busy: model.busy || model.steamRunning

    // The About panel, made the first time it is asked for, and kept; from
    // its file, which loads only then.
    Loader {
        id: aboutPanel
        active: false
        source: "scene/AboutPanel.qml"
    }

    // Brings the one About panel to the front.
    function showAbout(): void {
        aboutPanel.active = true
        const panel = aboutPanel.item as Window
        panel.show()
        panel.raise()
        panel.requestActivate()
    }

    title: AppInfo.displayName
    visible: true
    minimumWidth: Theme.windowWidth(Theme.minimumWindowWidth, Screen.desktopAvailableWidth)
    minimumHeight: Theme.windowHeight(Theme.minimumWindowHeight, Screen.desktopAvailableHeight)
    width: Theme.windowWidth(Theme.idealWindowWidth, Screen.desktopAvailableWidth)
    height: Theme.windowHeight(Theme.idealWindowHeight, Screen.desktopAvailableHeight)

    // The commands, in place of the standard new-window group: adding game
    // files, quitting and About.
    menuBar: AppMenuBar {
        MenuTitle {
            text: "&File"
            source: Qt.resolvedUrl("scene/FileMenu.qml")
            properties: ({
                model: window.model,
                addShortcut: addGameFiles.nativeText,
                quitShortcut: quit.nativeText
            })
        }
        MenuTitle {
            text: "&Help"
            source: Qt.resolvedUrl("scene/HelpMenu.qml")
            properties: ({ about: about })
        }
    }

    Action {
        id: about
        text: "&About " + AppInfo.displayName
        onTriggered: window.showAbout()
    }

    Shortcut {
        id: addGameFiles
        sequence: StandardKey.Open // qmllint disable unqualified
        onActivated: window.model.chooseFiles()
    }
    // Ctrl+Q on Linux whatever the platform theme says: some leave Quit
    // without a key.
    Shortcut {
        id: quit
        sequence: Qt.platform.os === "linux" ? "Ctrl+Q" : StandardKey.Quit // qmllint disable unqualified
        onActivated: Qt.quit()
    }

    ContentView {
        anchors.fill: parent
        model: window.model
    }
}
