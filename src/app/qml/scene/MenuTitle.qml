import QtQuick
import KorrathLumivar.Style
import QtQuick.Templates as T
import "Mnemonic.js" as Mnemonic

// A menu bar title whose menu is made from the file at source, with the
// given properties, once the window has shown its first frame: a menu is not
// on screen until opened, and making the menus would hold the window's first
// frame up.
MenuBarItem {
    id: title

    required property url source
    property var properties: ({})

    Accessible.name: Mnemonic.withoutMark(text)

    Connections {
        target: title.Window.window
        enabled: title.menu === null
        function onFrameSwapped() { making.start() }
    }
    // On the next turn of the event loop: the frame is presented first.
    Timer {
        id: making
        interval: 0
        onTriggered: made.active = true
    }
    // Kept once made; over the title, as the bar opens it.
    Loader {
        id: made
        active: false
        Component.onCompleted: setSource(title.source, Object.assign({ parent: title }, title.properties))
        onLoaded: title.useMenu(item)
    }

    // The menu by its template type: naming the style's Menu would load its
    // file, and those of its items, with the window.
    function useMenu(loaded: T.Menu): void {
        menu = loaded
        // The bar follows the closing of the menus its titles have when they
        // join it: this title joins it again, now with its menu.
        const bar = menuBar
        for (let index = 0; index < bar.count; ++index) {
            if (bar.itemAt(index) === title) {
                bar.takeItem(index)
                bar.insertItem(index, title)
                return
            }
        }
    }
}
