import QtQuick
import QtQuick.Controls
import QtTest
import KorrathLumivar

// What each step of the Steam sheet says and draws.
// The TestCase itself is never shown: the pieces go on a visible root.
Item {
    id: root
    width: 460
    height: 600

    TestCase {
        id: testCase
        name: "SteamStepContent"
        when: windowShown
        width: 460
        height: 600

        Component {
            id: contentComponent
            SteamStepContent {
                width: 412
            }
        }

        function visibleTexts(item) {
            let texts = []
            if (!item.visible)
                return texts
            // Labels and the failure text; icons are glyphs, not text.
            if (typeof item.text === "string" && item.name === undefined)
                texts.push(item.text)
            for (let i = 0; i < item.children.length; ++i)
                texts = texts.concat(visibleTexts(item.children[i]))
            return texts
        }

        function test_fileLine_data() {
            return [
                { tag: "0.42", progress: 0.42, file: "CONFIG.MEG", line: "42%  CONFIG.MEG" },
                { tag: "0.999 is not rounded up", progress: 0.999, file: "CONFIG.MEG", line: "99%  CONFIG.MEG" },
                { tag: "all", progress: 1, file: "MOVIES.MEG", line: "100%  MOVIES.MEG" },
                { tag: "nothing yet", progress: 0, file: "SFX3D.MEG", line: "0%  SFX3D.MEG" },
                { tag: "no file", progress: 0.5, file: "", line: " " }
            ]
        }

        function test_fileLine(data) {
            const content = createTemporaryObject(contentComponent, root,
                                                  { step: AppModel.Downloading, progress: data.progress, file: data.file })
            compare(visibleTexts(content), ["Signed in. Downloading the game's files…", data.line])
            compare(findChild(content, "fileLine").Accessible.name, data.line)
        }

        function test_anEmptyFileLineKeepsItsHeight() {
            const content = createTemporaryObject(contentComponent, root,
                                                  { step: AppModel.Downloading, progress: 0.3, file: "CONFIG.MEG" })
            const line = findChild(content, "fileLine")
            const withFile = line.height
            verify(withFile > 0)
            tryCompare(content, "implicitHeight", sumOfVisibleHeights(content) + content.spacing * 2)
            const contentHeight = content.implicitHeight
            content.file = ""
            compare(line.text, " ")
            compare(line.height, withFile)
            compare(content.implicitHeight, contentHeight)
        }

        // A file name or the tool's text is shown as it is, never read as markup.
        function test_markupIsShownAsTyped_data() {
            return [
                { tag: "file line", step: AppModel.Downloading, name: "fileLine", file: "<b>BIG</b>.MEG", error: "",
                  shown: "50%  <b>BIG</b>.MEG" },
                { tag: "error", step: AppModel.Failed, name: "errorText", file: "",
                  error: 'The Steam download stopped: <font size="7">Error</font>', shown: 'The Steam download stopped: <font size="7">Error</font>' }
            ]
        }

        function test_markupIsShownAsTyped(data) {
            const content = createTemporaryObject(contentComponent, root,
                                                  { step: data.step, progress: 0.5, file: data.file, error: data.error })
            const text = findChild(content, data.name)
            compare(text.text, data.shown)
            const typed = Qt.createQmlObject("import QtQuick; TextMetrics {}", text)
            typed.font = text.font
            typed.text = text.text
            tryVerify(() => text.contentWidth > 0)
            fuzzyCompare(text.contentWidth, typed.advanceWidth, 1)
            fuzzyCompare(text.contentHeight, typed.height, 1)
        }

        function test_aLongFileNameIsCutInTheMiddle() {
            const name = "Data/KORRATHDATA/EMBERIS/" + "VERYLONGFOLDERNAME/".repeat(8) + "LAST.MIX"
            const content = createTemporaryObject(contentComponent, root,
                                                  { step: AppModel.Downloading, progress: 0.5, file: name })
            const line = findChild(content, "fileLine")
            tryVerify(() => line.truncated)  // once laid out at the width of the sheet
            compare(line.elide, Text.ElideMiddle)
            compare(line.lineCount, 1)
            verify(line.width <= content.width)
        }

        function test_idleNamesTheSizeAndTheFolder() {
            const content = createTemporaryObject(contentComponent, root,
                                                  { step: AppModel.Idle, gameFolder: "/Users/ana/Games/Game",
                                                    expectedBytes: 17123777419 })
            const texts = visibleTexts(content)
            compare(texts.length, 3)
            compare(texts[1], "About 17 GB is downloaded into /Users/ana/Games/Game. Files already there are checked and kept.")
        }

        // The code itself is drawn in the window's test, from the model.
        function test_scanWithoutACodeReservesNoFrame() {
            const content = createTemporaryObject(contentComponent, root, { step: AppModel.Scan })
            const code = findChild(content, "qrCode")
            verify(!code.visible)
            compare(visibleTexts(content), [
                "Open the Steam app on your phone, tap the Steam Guard tab and scan this code, then approve the sign-in.",
                "The code changes every so often: scan the one shown."])
            // The two texts and the spacing between them, once laid out.
            tryCompare(content, "implicitHeight", sumOfVisibleHeights(content) + content.spacing)
        }

        function sumOfVisibleHeights(item) {
            let sum = 0
            for (let i = 0; i < item.children.length; ++i) {
                if (item.children[i].visible)
                    sum += item.children[i].implicitHeight
            }
            return sum
        }

        function test_eachStepsTexts_data() {
            return [
                { tag: "connecting", step: AppModel.Connecting, error: "Could not connect to Steam.",
                  texts: ["Connecting to Steam…"] },
                { tag: "done", step: AppModel.Done, error: "", texts: ["Download finished."] },
                { tag: "done, the sign-in stayed", step: AppModel.Done, error: "Your Steam sign-in may still be saved.",
                  texts: ["Download finished.", "Your Steam sign-in may still be saved."] },
                { tag: "failed", step: AppModel.Failed, error: "Could not connect to Steam.",
                  texts: ["Could not connect to Steam."] }
            ]
        }

        function test_eachStepsTexts(data) {
            const content = createTemporaryObject(contentComponent, root, { step: data.step, error: data.error })
            compare(visibleTexts(content), data.texts)
        }

        function test_resultsAreGreenOrRedWithTheirIcons_data() {
            return [
                { tag: "done", step: AppModel.Done, icon: "checkmark.circle.fill", color: Theme.green },
                { tag: "failed", step: AppModel.Failed, icon: "xmark.octagon.fill", color: Theme.red }
            ]
        }

        function firstVisibleChild(item) {
            for (let i = 0; i < item.children.length; ++i) {
                if (item.children[i].visible)
                    return item.children[i]
            }
            return null
        }

        function test_resultsAreGreenOrRedWithTheirIcons(data) {
            const content = createTemporaryObject(contentComponent, root, { step: data.step, error: "Stopped." })
            const row = firstVisibleChild(content)
            const icon = row.children[0]
            const text = row.children[1]
            compare(icon.name, data.icon)
            compare(icon.color, data.color)
            compare(text.color, data.color)
        }

        function test_theFailureCanBeSelected() {
            const content = createTemporaryObject(contentComponent, root, { step: AppModel.Failed, error: "Unable to login." })
            const row = firstVisibleChild(content)
            const text = row.children[1]
            verify(text.readOnly)
            verify(text.selectByMouse)
            text.selectAll()
            compare(text.selectedText, "Unable to login.")
            compare(text.Accessible.name, "Unable to login.")
        }
    }
}
