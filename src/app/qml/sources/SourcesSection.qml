import QtQuick
import KorrathLumivar.Style
import QtQuick.Layouts
import KorrathLumivar

// Where the game files come from: the heading, the drop zone with its
// buttons, and what is copied and how the game is played.
ColumnLayout {
    id: section

    required property AppModel model
    // True while a drag that carries files hovers over the drop zone.
    readonly property bool dropTargeted: dropZone.dropTargeted
    // Whether the Steam download's tool is there.
    readonly property bool steamOffered: visible && model.steamAvailable

    spacing: Theme.itemSpacing

    // Gives the keyboard to Choose…, else to the found copy's Add This Copy
    // (a FoundCopyLine, whose type is not named here: naming it would load
    // its file with the window).
    function focusFirst(): void {
        if (!dropZone.focusChoose() && foundCopy.item)
            foundCopy.item.focusAdd() // qmllint disable type
    }

    // A Text, not a Label: this Qt makes every Label's role static text.
    Text {
        text: section.model.any ? "Add game files" : "Your game files"
        font: Theme.headline
        color: Theme.primary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    DropZone {
        id: dropZone
        objectName: "dropZone"
        Layout.fillWidth: true
        busy: section.model.busy
        status: section.model.status
        progress: section.model.progress
        detail: section.model.progressDetail
        gameRunning: section.model.gameRunning
        steamOffered: section.steamOffered
        onChooseRequested: section.model.chooseFiles()
        onSteamRequested: section.model.openSteam()
        onCancelRequested: section.model.cancelImport()
        onDropped: files => section.model.add(files)
    }
    // In place of the Steam button while there is no tool: what it needs.
    Label {
        objectName: "steamNeedsTool"
        visible: !section.steamOffered
        text: "Downloading from Steam needs DepotDownloader on the PATH, or its path in KORV_DEPOTDOWNLOADER."
        font: Theme.caption
        color: Theme.secondary
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
    // A copy found on this computer that would add something; the model
    // offers none while it is busy or when nothing would be added. Made
    // while there is one, from its file: most starts find none, and do not
    // load it.
    Loader {
        id: foundCopy
        Layout.fillWidth: true
        active: section.model.foundCopy !== ""
        visible: active
        source: "FoundCopyLine.qml"
        // A FoundCopyLine: loaded by source, its type is not named here.
        onLoaded: item.addRequested.connect(section.model.addFoundCopy) // qmllint disable type
    }
    Binding {
        target: foundCopy.item
        property: "enabled"
        value: !section.model.gameRunning
    }
    Binding {
        target: foundCopy.item
        property: "path"
        value: section.model.foundCopy
    }
    Label {
        text: "The files the two games need (about 16 GB with the lumivar videos: about 9.5 GB for Emberis and 6 GB more for Sylvane) are copied into "
              + "Korrath Lumivar for Mac" + "'s own folder; your own copy is not changed."
        font: Theme.caption
        color: Theme.secondary
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
    Rectangle {
        color: Theme.separator
        implicitHeight: 1
        Layout.fillWidth: true
        Layout.topMargin: Theme.dividerPadding
        Layout.bottomMargin: Theme.dividerPadding
    }
    Label {
        text: "In the game: drag to select, click to move or attack, right-click to deselect. Scroll with the arrow keys, the screen edges or two fingers; zoom with the mouse wheel, ⌘ and scroll, or pinch. Ctrl+number makes a group. ⌃⌘F switches full screen. Esc opens the menu."
        font: Theme.caption
        color: Theme.secondary
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
}
