import QtQuick
import KorrathLumivar.Style
import "Mnemonic.js" as Mnemonic

// A menu as wide as its widest entry, shortcut included, at any font (the
// style's own menu keeps one width and cuts the entries that need more), and
// as a screen reader should meet it: named after its title, and without the
// style's scroll indicator, an element of no known role.
Menu {
    id: menu

    contentWidth: {
        let widest = 0
        for (let index = 0; index < count; ++index) {
            const entry = itemAt(index)
            if (entry)
                widest = Math.max(widest, entry.implicitWidth)
        }
        return widest
    }
    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: Window.window ? contentHeight + menu.topPadding + menu.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: menu.currentIndex
    }
    // The element a reader meets is the popup's own item, around the list.
    Component.onCompleted: contentItem.parent.Accessible.name = Qt.binding(() => Mnemonic.withoutMark(menu.title))
}
