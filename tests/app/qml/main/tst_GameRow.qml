import QtQuick
import QtQuick.Controls
import QtTest
import KorrathLumivar

// A game row alone: its status line with the mark for each state, and its
// Play button. The line's words come with the row's title (the titles'
// model test has them).
TestCase {
    id: testCase
    name: "GameRow"
    when: windowShown
    visible: true
    width: 560
    height: 100

    Component {
        id: rowComponent
        GameRow {
            width: testCase.width
            name: "Emberis"
        }
    }

    function findButton(item, wanted) {
        if (item instanceof Button && item.text === wanted && item.visible)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findButton(item.children[i], wanted)
            if (found)
                return found
        }
        return null
    }
    function findLabel(item, wanted) {
        if (item instanceof Label && item.text === wanted && item.visible)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findLabel(item.children[i], wanted)
            if (found)
                return found
        }
        return null
    }

    function test_statusLabel_data() {
        return [
            { tag: "ready with videos", ready: true, added: true,
              text: "Ready to play", icon: "checkmark.circle.fill", color: Theme.green },
            { tag: "ready without videos", ready: true, added: true,
              text: "Ready to play (without the lumivar videos)", icon: "checkmark.circle.fill", color: Theme.green },
            { tag: "added, shared files missing", ready: false, added: true,
              text: "Waiting for the shared files", icon: "hammer.circle", color: Theme.orange },
            { tag: "not added", ready: false, added: false,
              text: "Not added: its files were not in the copy you added", icon: "circle.dashed", color: Theme.secondary },
        ]
    }

    function test_statusLabel(data) {
        const row = createTemporaryObject(rowComponent, testCase,
                                          { ready: data.ready, added: data.added, statusText: data.text })
        verify(findLabel(row, "Korrath: Emberis"))
        const label = findLabel(row, data.text)
        verify(label, data.text)
        compare(String(label.color), String(data.color))
        const icon = label.parent.children[0]
        compare(icon.text, Icons.glyph(data.icon))
        compare(String(icon.color), String(data.color))
    }

    function test_playButton_data() {
        return [
            { tag: "ready", ready: true, playing: false, blocked: false, label: "Play", enabled: true },
            { tag: "not ready", ready: false, playing: false, blocked: false, label: "Play", enabled: false },
            { tag: "another game or an import runs", ready: true, playing: false, blocked: true, label: "Play", enabled: false },
            { tag: "its game runs", ready: true, playing: true, blocked: true, label: "Playing…", enabled: false },
        ]
    }

    function test_playButton(data) {
        const row = createTemporaryObject(rowComponent, testCase,
                                          { ready: data.ready, added: true, statusText: "Ready to play", playing: data.playing,
                                            blocked: data.blocked })
        const button = findButton(row, data.label)
        verify(button, data.label)
        compare(button.enabled, data.enabled)
        verify(button.contentItem.implicitWidth >= Theme.playLabelWidth)
        const played = signalSpy.createObject(row, { target: row, signalName: "playRequested" })
        mouseClick(button)
        compare(played.count, data.enabled ? 1 : 0)
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
