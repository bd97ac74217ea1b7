import QtQuick
import QtQuick.Controls
import QtTest
import KorrathLumivar

// The banner alone: its look for each kind, the close control, and a long
// text that wraps and can be selected.
TestCase {
    id: testCase
    name: "Banner"
    when: windowShown
    visible: true
    width: 512
    height: 400

    Component {
        id: bannerComponent
        Banner {
            width: testCase.width
        }
    }

    function textOf(banner) {
        return banner.children[0].children[1]
    }

    function test_kind_data() {
        return [
            { tag: "error", error: true, icon: "xmark.octagon.fill", color: Theme.red, fill: Theme.errorBackground },
            { tag: "info", error: false, icon: "info.circle.fill", color: Theme.blue, fill: Theme.infoBackground },
        ]
    }

    function test_kind(data) {
        const banner = createTemporaryObject(bannerComponent, testCase, { error: data.error, text: "Added: Emberis." })
        const icon = banner.children[0].children[0]
        compare(icon.text, Icons.glyph(data.icon))
        compare(icon.color, data.color)
        compare(banner.color, data.fill)
        compare(Qt.tint(Theme.background, Qt.alpha(data.color, 0.1)), data.fill)
        compare(textOf(banner).text, "Added: Emberis.")
    }

    function test_closeAsksToClose() {
        const banner = createTemporaryObject(bannerComponent, testCase, { error: true, text: "x" })
        const closed = createTemporaryObject(spyComponent, testCase, { target: banner, signalName: "closeRequested" })
        const close = banner.children[0].children[2]
        compare(close.Accessible.name, "Close Message")
        mouseClick(close)
        compare(closed.count, 1)
    }

    function test_longTextWrapsAndTheBannerGrows() {
        const banner = createTemporaryObject(bannerComponent, testCase, { error: true, text: "Short." })
        banner.text = "These files are missing from the Lumivar Collection there: SFX2D_EN-US.MEG, MUSIC.MEG, "
                    + "CONFIG.MEG. Check the copy is complete (in Steam: Properties, Installed Files, Verify integrity)."
        verify(textOf(banner).lineCount >= 3)
        tryVerify(() => banner.height >= textOf(banner).contentHeight + 2 * Theme.bannerPadding)
        verify(textOf(banner).x + textOf(banner).width <= banner.width)
    }

    function test_textCanBeSelectedAndCopied() {
        const banner = createTemporaryObject(bannerComponent, testCase, { error: false, text: "Added: Sylvane." })
        const text = textOf(banner)
        verify(text.readOnly)
        mouseDrag(text, 1, text.height / 2, text.contentWidth, 0)
        verify(text.selectedText.length > 0)
        keyClick("a", Qt.ControlModifier)
        compare(text.selectedText, "Added: Sylvane.")
        keyClick(Qt.Key_Backspace)
        compare(text.text, "Added: Sylvane.")
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
