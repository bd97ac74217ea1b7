import QtQuick
import KorrathLumivar.Style
import QtQuick.Templates as T
import QtQuick.Layouts
import KorrathLumivar

// The window's content, top to bottom: who the application is, what is
// installed, the last action's result, where game files come from and the
// maintenance menu; with the Steam sheet and the removal confirmation.
// The sections scroll when the window is too short for them; the footer
// stays at the bottom, always in reach.
Rectangle {
    id: content

    required property AppModel model
    // True while a drag with files hovers over the drop zone.
    property bool dropTargeted: false
    // True while the removal confirmation is shown.
    property bool confirmRemove: false

    color: Theme.background
    Component.onCompleted: {
        makeSteamSheetWhenShown()
        giveStartFocus()
    }

    // The Steam sheet and the removal confirmation are made the first time
    // they are asked for, and kept. From their files: naming their types
    // would load them, and the style's popup files, with the window.
    Loader {
        id: steamSheet
        active: false
        Component.onCompleted: setSource("steam/SteamSheet.qml", { model: content.model })
    }
    Loader {
        id: removalConfirmation
        active: false
        Component.onCompleted: setSource("sources/RemovalConfirmation.qml", {
            model: content.model,
            shown: Qt.binding(() => content.confirmRemove)
        })
    }
    Connections {
        target: removalConfirmation.item
        function onClosed() { content.confirmRemove = false }
    }
    // The sections' scroll bar, made the first time they do not fit once
    // laid out, and kept; from its file, as most windows never show it.
    // The scroller places the bar only as its own child.
    Loader {
        id: scrollBar
        active: false
        Component.onCompleted: setSource("SectionsScrollBar.qml", { parent: scroller })
    }
    Binding {
        target: scrollBar.item
        property: "policy"
        value: scroller.scrolls ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: scroller
            objectName: "sectionsScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: sections.implicitHeight + Theme.windowMargin + Theme.sectionSpacing
            boundsBehavior: Flickable.StopAtBounds
            // The sections do not fit the laid-out scroller (it has no
            // height before the window lays it out): they clip, and the bar
            // shows.
            readonly property bool scrolls: height > 0 && contentHeight > height
            clip: scrolls
            T.ScrollBar.vertical: scrollBar.item as T.ScrollBar
            onScrollsChanged: if (scrolls) scrollBar.active = true

            // No wider than reads well, centred in a wide window. From the
            // window's width, which the scroller has too once laid out: the
            // window has it from the start, so that the texts are not first
            // laid out at the widths the scroller passes through meanwhile.
            ColumnLayout {
                id: sections
                width: Math.min(content.Window.width - 2 * Theme.windowMargin, Theme.maximumContentWidth)
                x: (scroller.width - width) / 2
                y: Theme.windowMargin
                spacing: Theme.sectionSpacing

                Header {
                    Layout.fillWidth: true
                }
                StatusCard {
                    id: card
                    Layout.fillWidth: true
                    model: content.model
                }
                // Made while there is a result to show: most starts have
                // none. (This Qt's linter does not see this file's ids from
                // inside a component; they are there.)
                // Made afresh for each message: a screen reader announces
                // an alert as it appears.
                Loader {
                    id: banner
                    Layout.fillWidth: true
                    active: false
                    Component.onCompleted: active = content.model.message !== undefined
                    visible: active
                    onYChanged: content.revealMessage()
                    onHeightChanged: content.revealMessage()
                    // From its file, so that the start does not load it
                    // while there is no message.
                    source: "main/Banner.qml"
                    // A Banner: loaded by source, its type is not named here.
                    onLoaded: item.closeRequested.connect(content.model.clearMessage) // qmllint disable type
                }
                Binding {
                    target: banner.item
                    property: "error"
                    value: content.model.message !== undefined && content.model.message.kind === Message.Error
                }
                Binding {
                    target: banner.item
                    property: "text"
                    value: content.model.message !== undefined ? content.model.message.text : ""
                }
                SourcesSection {
                    id: sources
                    Layout.fillWidth: true
                    model: content.model
                    onDropTargetedChanged: content.dropTargeted = dropTargeted
                }
            }
        }
        // While the sections scroll, a line shows where they go on under
        // the footer.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.separator
            opacity: scroller.scrolls ? 1 : 0
        }
        Footer {
            Layout.fillWidth: true
            Layout.topMargin: Theme.itemSpacing
            Layout.maximumWidth: Theme.maximumContentWidth
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: Theme.windowMargin
            Layout.rightMargin: Theme.windowMargin
            Layout.bottomMargin: Theme.windowMargin
            model: content.model
            onRemoveRequested: content.confirmRemove = true
        }
    }

    // At start the keyboard is on the first thing to do: Play when a title
    // is ready, else Choose…; again once the first state is known, unless
    // the keyboard has gone elsewhere meanwhile.
    property Item startFocus: null
    property bool startFocusGiven: false
    function giveStartFocus(): void {
        if (!card.focusFirstPlay())
            sources.focusFirst()
        startFocus = Window.activeFocusItem
    }
    Connections {
        target: content.model
        enabled: !content.startFocusGiven
        function onRefreshed() {
            content.startFocusGiven = true
            if (content.Window.activeFocusItem === content.startFocus)
                content.giveStartFocus()
        }
    }

    // Brings the control that takes the keyboard focus into view.
    Connections {
        target: content.Window.window
        function onActiveFocusItemChanged() {
            const item = content.Window.activeFocusItem
            let ancestor = item
            while (ancestor && ancestor !== scroller.contentItem)
                ancestor = ancestor.parent
            if (ancestor)
                content.bringIntoView(item)
        }
    }

    // Scrolls the sections so that item, one of them or inside one, shows.
    function bringIntoView(item: Item): void {
        const top = item.mapToItem(scroller.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top < scroller.contentY)
            scroller.contentY = Math.max(0, top - Theme.sectionSpacing)
        else if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(scroller.contentHeight - scroller.height, bottom + Theme.sectionSpacing - scroller.height)
    }
    // A new result shows where the user looks, even in a short window that
    // has its banner below the fold: it is scrolled to as it is laid out,
    // until the next frame shows it.
    property bool revealingMessage: false
    function revealMessage(): void {
        if (revealingMessage && banner.active && banner.height > 0)
            bringIntoView(banner)
    }
    Connections {
        target: content.Window.window
        enabled: content.revealingMessage
        function onFrameSwapped() { content.revealingMessage = false }
    }

    function makeSteamSheetWhenShown(): void {
        if (model.steamShown)
            steamSheet.active = true
    }
    onConfirmRemoveChanged: if (confirmRemove) removalConfirmation.active = true
    Connections {
        target: content.model
        function onSteamShownChanged() { content.makeSteamSheetWhenShown() }
        function onMessageChanged() {
            banner.active = false
            banner.active = content.model.message !== undefined
            content.revealingMessage = true
            content.revealMessage()
        }
    }
}
