import QtQuick
import QtTest
import KorrathLumivar

// No text role of the theme is smaller than about 0.85 of the body text,
// which the desktop's font sets: smaller reads poorly.
TestCase {
    name: "Fonts"

    function test_noTextTooSmall_data() {
        return ["largeTitle", "title2", "headline", "body", "callout", "calloutSemibold", "caption", "credits"]
            .map(role => ({ tag: role, role: role }))
    }

    function test_noTextTooSmall(data) {
        const size = Theme[data.role].pointSize
        verify(size >= 0.84 * Theme.bodySize, data.role + " is " + size + " points beside a body of " + Theme.bodySize)
    }
}
