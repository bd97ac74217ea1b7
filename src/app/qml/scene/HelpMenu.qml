import QtQuick
import QtQuick.Controls
import KorrathLumivar

// The Help menu: the About panel, through the window's action for it.
AppMenu {
    id: menu

    required property Action about

    title: "&Help"

    CommandItem {
        action: menu.about
    }
}
