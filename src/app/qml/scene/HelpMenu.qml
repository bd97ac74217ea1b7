import QtQuick
import KorrathLumivar.Style
import KorrathLumivar

// The Help menu: the About panel, through the window's action for it.
CommandMenu {
    id: menu

    required property Action about

    title: "&Help"

    CommandItem {
        action: menu.about
    }
}
