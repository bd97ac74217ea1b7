import QtQuick
import KorrathLumivar.Style
import QtQuick.Templates as T
import QtQuick.Layouts
import QtQuick.Shapes
import KorrathLumivar

// The dashed area that takes dropped folders: while something is being
// copied or moved it shows how far it got, otherwise how to add files.
Item {
    id: zone

    // An import or a move is running; status says what it is doing.
    property bool busy: false
    property string status
    // The fraction done, from 0 to 1; undefined while none is known.
    property var progress
    // How much of how much and the time left; empty while not known.
    property string detail
    property bool gameRunning: false
    // Whether the Steam download is offered at all.
    property bool steamOffered: false
    // True while a drag that carries files hovers over the zone.
    readonly property bool dropTargeted: dropArea.containsDrag

    signal chooseRequested()
    signal steamRequested()
    signal cancelRequested()
    // One drop's local files, in the order they were dropped; maybe none.
    signal dropped(var files)

    implicitHeight: Theme.dropZoneHeight

    // Gives the keyboard to Choose…; false when it cannot take it.
    function focusChoose(): bool {
        if (!choose.visible || !choose.enabled)
            return false
        choose.forceActiveFocus(Qt.TabFocusReason)
        return true
    }

    // Items that are not local files are left out without a word.
    function localFiles(urls) {
        return Array.from(urls).filter(url => url.toString().startsWith("file:"))
    }

    DropArea {
        id: dropArea
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: drag => drag.accept(Qt.CopyAction)
        onDropped: drop => {
            zone.dropped(zone.localFiles(drop.urls))
            drop.accept(Qt.CopyAction)
        }
    }

    // A rounded rectangle stroked inside the zone's bounds, with smooth
    // corners: the software renderer smooths the shape itself, the others
    // through a multisampled layer.
    Shape {
        anchors.fill: parent
        antialiasing: true
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            id: border
            objectName: "dropZoneBorder"

            readonly property real inset: strokeWidth / 2
            readonly property real radius: Theme.dropZoneRadius - inset
            readonly property real right: zone.width - inset
            readonly property real bottom: zone.height - inset

            strokeWidth: Theme.dropZoneBorderWidth
            strokeColor: zone.dropTargeted ? Theme.dropZoneTargetedBorder : Theme.dropZoneIdleBorder
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            // In units of the stroke's width.
            dashPattern: [Theme.dropZoneDash / strokeWidth, Theme.dropZoneDash / strokeWidth]
            capStyle: ShapePath.FlatCap
            startX: inset + radius
            startY: inset

            PathLine { x: border.right - border.radius; y: border.inset }
            PathArc { x: border.right; y: border.inset + border.radius; radiusX: border.radius; radiusY: border.radius }
            PathLine { x: border.right; y: border.bottom - border.radius }
            PathArc { x: border.right - border.radius; y: border.bottom; radiusX: border.radius; radiusY: border.radius }
            PathLine { x: border.inset + border.radius; y: border.bottom }
            PathArc { x: border.inset; y: border.bottom - border.radius; radiusX: border.radius; radiusY: border.radius }
            PathLine { x: border.inset; y: border.inset + border.radius }
            PathArc { x: border.inset + border.radius; y: border.inset; radiusX: border.radius; radiusY: border.radius }
        }
    }

    // Made while something is being copied or moved, from its file: most
    // starts never show it, and do not load it (nor the style's spinner and
    // bar).
    Loader {
        id: busyContent
        active: zone.busy
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.dropZoneBusyPadding
        anchors.rightMargin: Theme.dropZoneBusyPadding
        source: "CopyProgress.qml"
        // A CopyProgress: loaded by source, its type is not named here.
        onLoaded: item.cancelRequested.connect(zone.cancelRequested) // qmllint disable type
    }
    Binding {
        target: busyContent.item
        property: "status"
        value: zone.status
    }
    Binding {
        target: busyContent.item
        property: "progress"
        value: zone.progress
    }
    Binding {
        target: busyContent.item
        property: "detail"
        value: zone.detail
    }

    Item {
        visible: !zone.busy
        anchors.fill: parent
        anchors.topMargin: Theme.dropZoneIdlePadding
        anchors.bottomMargin: Theme.dropZoneIdlePadding

        ColumnLayout {
            anchors.centerIn: parent
            spacing: Theme.dropZoneIdleSpacing

            Icon {
                name: "folder"
                size: Theme.titleSize
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                text: "Drop the Lumivar Collection's folder here"
                font: Theme.callout
                Layout.alignment: Qt.AlignHCenter
            }
            RowLayout {
                spacing: Theme.controlSpacing
                Layout.alignment: Qt.AlignHCenter

                Button {
                    id: choose
                    text: "Choose…"
                    enabled: !zone.gameRunning
                    onClicked: zone.chooseRequested()
                }
                // Made while the download is offered: without its tool
                // the section says what it needs instead.
                Loader {
                    active: zone.steamOffered
                    visible: active
                    // qmllint disable unqualified
                    sourceComponent: Button {
                        text: "Sign in with Steam…"
                        enabled: !zone.gameRunning
                        onClicked: zone.steamRequested()
                        T.ToolTip.text: "Download your own copy from your Steam account, signing in with the Steam app on your phone"
                        T.ToolTip.visible: hovered
                        T.ToolTip.delay: Theme.toolTipDelay
                        Accessible.description: T.ToolTip.text
                    }
                    // qmllint enable unqualified
                }
            }
        }
    }
}
