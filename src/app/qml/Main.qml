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

    // The About panel, made the first time it is asked for.
    property Window aboutPanel: null

    // Brings the one About panel to the front.
    function showAbout(): void {
        if (!aboutPanel)
            aboutPanel = Qt.createComponent("scene/AboutPanel.qml").createObject(window)
        aboutPanel.show()
        aboutPanel.raise()
        aboutPanel.requestActivate()
    }

    // A length the window wants, kept within the share of the screen's free
    // area that the window itself may take (its frame takes the rest): on a
    // small or scaled screen the content scrolls and the footer stays in
    // reach.
    function withinScreen(wanted: real, available: real, share: real): real {
        return available > 0 ? Math.min(wanted, Math.floor(available * share)) : wanted
    }
    readonly property real widthShare: 0.95
    readonly property real heightShare: 0.9

    title: AppInfo.displayName
    visible: true
    minimumWidth: withinScreen(Theme.minimumWindowWidth, Screen.desktopAvailableWidth, widthShare)
    minimumHeight: withinScreen(Theme.minimumWindowHeight, Screen.desktopAvailableHeight, heightShare)
    width: withinScreen(Theme.idealWindowWidth, Screen.desktopAvailableWidth, widthShare)
    height: withinScreen(Theme.idealWindowHeight, Screen.desktopAvailableHeight, heightShare)
    // The menu bar and the panels over the content follow the desktop's
    // palette too, not only the content.
    Component.onCompleted: Theme.applyPalette(window)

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
