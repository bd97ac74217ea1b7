import QtQuick
import QtQuick.Controls

// A menu as wide as its widest entry, shortcut included, at any font: the
// style's own menu keeps one width and cuts the entries that need more.
Menu {
    contentWidth: {
        let widest = 0
        for (let index = 0; index < count; ++index) {
            const entry = itemAt(index)
            if (entry)
                widest = Math.max(widest, entry.implicitWidth)
        }
        return widest
    }
}
