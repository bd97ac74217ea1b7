import QtQuick
import QtTest
import KorrathLumivar

// The line that offers a copy found on this computer.
Item {
    id: scene
    width: 640
    height: 120

    Component {
        id: lineComponent
        FoundCopyLine {
            width: 600
        }
    }

    SignalSpy {
        id: addSpy
        signalName: "addRequested"
    }

    TestCase {
        name: "FoundCopyLine"
        when: windowShown

        function makeLine(path) {
            const line = createTemporaryObject(lineComponent, scene, { path: path })
            verify(line)
            waitForItemPolished(line)
            addSpy.clear()
            addSpy.target = line
            return line
        }

        function test_saysWhereTheCopyIs() {
            const line = makeLine("/media/ana/Backup/Korrath Lumivar Collection")
            const text = findChild(line, "foundCopyText")
            compare(text.text, "Found a copy in /media/ana/Backup/Korrath Lumivar Collection.")
            compare(text.Accessible.name, text.text)
            line.path = "/home/ana/.local/share/Steam/steamapps/common/Korrath"
            compare(text.text, "Found a copy in /home/ana/.local/share/Steam/steamapps/common/Korrath.")
        }

        function test_theButtonAsksToAdd() {
            const line = makeLine("/media/ana/Backup/Korrath")
            const button = findChild(line, "addFoundCopyButton")
            compare(button.text, "Add This Copy")
            compare(button.Accessible.name, "Add This Copy")
            compare(addSpy.count, 0)
            mouseClick(button)
            compare(addSpy.count, 1)
        }

        // A folder's name is shown as it is, never read as markup.
        function test_markupInThePathIsShownAsTyped() {
            const line = makeLine('/media/<font color="red" size="7">BIG COPY')
            const text = findChild(line, "foundCopyText")
            compare(text.text, 'Found a copy in /media/<font color="red" size="7">BIG COPY.')
            const typed = Qt.createQmlObject("import QtQuick; TextMetrics {}", text)
            typed.font = text.font
            typed.text = text.text
            fuzzyCompare(text.contentWidth, typed.advanceWidth, 1)
            fuzzyCompare(text.contentHeight, typed.height, 1)
        }

        function test_aLongPathStaysWithinTheLine() {
            const line = makeLine("/run/media/ana/" + "A Very Long Folder Name ".repeat(12) + "/Korrath")
            const text = findChild(line, "foundCopyText")
            const button = findChild(line, "addFoundCopyButton")
            verify(text.lineCount > 1)
            verify(button.x + button.width <= line.width)
            verify(button.width >= button.implicitWidth)
        }
    }
}
