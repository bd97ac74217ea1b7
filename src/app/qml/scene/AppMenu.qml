import QtQuick
import QtQuick.Controls
import "Mnemonic.js" as Mnemonic

// A menu as a screen reader should meet it: named after its title, and
// without the style's scroll indicator, an element of no known role.
Menu {
    id: menu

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
