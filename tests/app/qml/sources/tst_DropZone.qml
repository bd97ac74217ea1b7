import QtQuick
import QtTest
import KorrathLumivar

// The drop zone's busy line.
Item {
    id: scene
    width: 640
    height: 200

    Component {
        id: zoneComponent
        DropZone {
            width: 600
        }
    }

    TestCase {
        name: "DropZone"
        when: windowShown

        // A name in the busy line is shown as it is, never read as markup.
        function test_markupInTheStatusIsShownAsTyped() {
            const zone = createTemporaryObject(zoneComponent, scene,
                                               { busy: true, progress: 0.5, status: '<font size="7">Copying BIG</font>' })
            const status = findChild(zone, "busyStatus")
            tryVerify(() => status.visible && status.contentWidth > 0)
            compare(status.text, '<font size="7">Copying BIG</font>')
            const typed = Qt.createQmlObject("import QtQuick; TextMetrics {}", status)
            typed.font = status.font
            typed.text = status.text
            fuzzyCompare(status.contentWidth, typed.advanceWidth, 1)
            fuzzyCompare(status.contentHeight, typed.height, 1)
        }
    }
}
