import QtQuick
import QtQuick.Controls
import QtTest
import KorrathLumivar

// The sheet's buttons for each step, with and without a running download.
// The TestCase itself is never shown: the pieces go on a visible root.
Item {
    id: root
    width: 460
    height: 600

    TestCase {
        name: "SteamButtons"
        when: windowShown
        width: 460
        height: 80

        Component {
            id: buttonsComponent
            SteamButtons {
                width: 412
            }
        }

        function shownButtons(row) {
            let buttons = []
            for (let i = 0; i < row.children.length; ++i) {
                const child = row.children[i]
                if (child.highlighted !== undefined && child.visible)
                    buttons.push(child)
            }
            return buttons.sort((a, b) => a.x - b.x)
        }

        function test_buttons_data() {
            return [
                { tag: "connecting, running", step: AppModel.Connecting, running: true, texts: ["Stop"] },
                { tag: "scan, running", step: AppModel.Scan, running: true, texts: ["Stop"] },
                { tag: "downloading, running", step: AppModel.Downloading, running: true, texts: ["Stop"] },
                { tag: "idle", step: AppModel.Idle, running: false, texts: ["Close", "Sign In"] },
                { tag: "failed", step: AppModel.Failed, running: false, texts: ["Close", "Try Again"] },
                { tag: "done", step: AppModel.Done, running: false, texts: ["Done"] },
                { tag: "connecting", step: AppModel.Connecting, running: false, texts: ["Close"] },
                { tag: "scan", step: AppModel.Scan, running: false, texts: ["Close"] },
                { tag: "downloading", step: AppModel.Downloading, running: false, texts: ["Close"] }
            ]
        }

        function test_buttons(data) {
            const row = createTemporaryObject(buttonsComponent, root, { step: data.step, running: data.running })
            const buttons = shownButtons(row)
            compare(buttons.map(button => button.text), data.texts)
            // At the trailing edge.
            const last = buttons[buttons.length - 1]
            tryCompare(last, "x", row.width - last.width)
            // Only the button that starts is drawn as the default one.
            compare(buttons.map(button => button.highlighted),
                    data.texts.map(text => text === "Sign In" || text === "Try Again"))
        }

        function test_eachButtonAsksForItsAction_data() {
            return [
                { tag: "Stop", step: AppModel.Downloading, running: true, signal: "stopRequested" },
                { tag: "Close", step: AppModel.Idle, running: false, signal: "closeRequested" },
                { tag: "Done", step: AppModel.Done, running: false, signal: "closeRequested" },
                { tag: "Sign In", step: AppModel.Idle, running: false, signal: "startRequested" },
                { tag: "Try Again", step: AppModel.Failed, running: false, signal: "startRequested" }
            ]
        }

        function test_eachButtonAsksForItsAction(data) {
            const row = createTemporaryObject(buttonsComponent, root, { step: data.step, running: data.running })
            const spies = {}
            for (const name of ["stopRequested", "closeRequested", "startRequested"])
                spies[name] = createTemporaryObject(signalSpyComponent, root, { target: row, signalName: name })
            const button = shownButtons(row).find(button => button.text === data.tag)
            verify(button)
            mouseClick(button)
            for (const name in spies)
                compare(spies[name].count, name === data.signal ? 1 : 0, name)
        }

        function test_returnStartsOnlyWhereStartIsOffered_data() {
            return [
                { tag: "idle", step: AppModel.Idle, running: false, starts: 1 },
                { tag: "failed", step: AppModel.Failed, running: false, starts: 1 },
                { tag: "done", step: AppModel.Done, running: false, starts: 0 },
                { tag: "running", step: AppModel.Downloading, running: true, starts: 0 }
            ]
        }

        function test_returnStartsOnlyWhereStartIsOffered(data) {
            const row = createTemporaryObject(buttonsComponent, root, { step: data.step, running: data.running })
            const starts = createTemporaryObject(signalSpyComponent, root, { target: row, signalName: "startRequested" })
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            compare(starts.count, 2 * data.starts)
        }

        Component {
            id: signalSpyComponent
            SignalSpy {}
        }
    }
}
