import QtQuick
import QtQuick.Controls
import QtTest
import KorrathLumivar

// The badge alone: its text, tooltip and address, and its glow with motion
// allowed and reduced.
TestCase {
    id: testCase
    name: "UpdateAvailableBadge"
    when: windowShown
    visible: true
    width: 300
    height: 60

    Component {
        id: badgeComponent
        UpdateAvailableBadge {
            x: 20
            y: 20
            version: "1.10.0"
            address: "https://example.org/KL-1.10.0-intel.dmg"
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    function test_textToolTipAndAddress() {
        const badge = createTemporaryObject(badgeComponent, testCase)
        compare(badge.text, "Update Available · 1.10.0")
        compare(badge.Accessible.name, "Update Available · 1.10.0")
        compare(badge.ToolTip.text, "Download Korrath Lumivar for Mac 1.10.0")
        compare(badge.contentItem.children[1].color, Theme.amberText)
        compare(badge.contentItem.children[0].text, Icons.glyph("arrow.down.circle.fill"))
        const opened = createTemporaryObject(spyComponent, testCase, { target: badge, signalName: "openRequested" })
        mouseClick(badge)
        compare(opened.count, 1)
        compare(opened.signalArguments[0][0], "https://example.org/KL-1.10.0-intel.dmg")
    }

    function test_glow_data() {
        return [
            { tag: "motion allowed", reduceMotion: false },
            { tag: "reduced motion", reduceMotion: true },
        ]
    }

    // With motion allowed the glow climbs towards the strong one and keeps
    // pulsing; with reduced motion nothing animates and it rests at the weak.
    function test_glow(data) {
        const badge = createTemporaryObject(badgeComponent, testCase, { reduceMotion: data.reduceMotion })
        compare(badge.pulsing, !data.reduceMotion)
        if (data.reduceMotion) {
            compare(badge.glowOpacity, Theme.weakGlowOpacity)
            compare(badge.glowRadius, Theme.weakGlowRadius)
        } else {
            tryVerify(() => badge.glowOpacity > (Theme.weakGlowOpacity + Theme.strongGlowOpacity) / 2)
        }
    }

    function test_switchingReducedMotion() {
        const badge = createTemporaryObject(badgeComponent, testCase, { reduceMotion: false })
        tryVerify(() => badge.glowLevel > 0.3)
        badge.reduceMotion = true
        verify(!badge.pulsing)
        compare(badge.glowOpacity, Theme.weakGlowOpacity)
        compare(badge.glowRadius, Theme.weakGlowRadius)
        badge.reduceMotion = false
        verify(badge.pulsing)
        tryVerify(() => badge.glowLevel > 0.3)
    }
}
