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

    // Made while something is being copied or moved: most starts never
    // show it. (This Qt's linter does not see this file's ids from inside a
    // component; they are there.)
    Loader {
        active: zone.busy
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.dropZoneBusyPadding
        anchors.rightMargin: Theme.dropZoneBusyPadding
        // qmllint disable unqualified
        sourceComponent: ColumnLayout {
            objectName: "busyContent"
            spacing: Theme.itemSpacing

            BusyIndicator {
                objectName: "busySpinner"
                visible: zone.progress === undefined
                running: visible
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Theme.smallSpinner
                Layout.preferredHeight: Theme.smallSpinner
                Accessible.name: zone.status
            }
            ProgressLine {
                objectName: "busyBar"
                visible: zone.progress !== undefined
                value: visible ? zone.progress : 0
                Layout.fillWidth: true
                // The busy line, then how far.
                Accessible.name: zone.status
                Accessible.description: Math.trunc(value * 100) + "%" + (zone.detail !== "" ? ", " + zone.detail : "")
            }
            Label {
                objectName: "busyStatus"
                text: zone.status
                textFormat: Text.PlainText
                font: Theme.callout
                elide: Text.ElideMiddle
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            Label {
                objectName: "busyDetail"
                visible: zone.detail !== ""
                text: zone.detail
                font: Theme.caption
                color: Theme.secondary
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            Button {
                text: "Cancel"
                Layout.alignment: Qt.AlignHCenter
                onClicked: zone.cancelRequested()
            }
        }
        // qmllint enable unqualified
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
