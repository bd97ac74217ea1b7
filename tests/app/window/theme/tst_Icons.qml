import QtQuick
import QtTest
import KorrathLumivar

// Every icon name the window uses has a glyph in the bundled font.
TestCase {
    name: "Icons"

    function test_everyNameHasAGlyph_data() {
        return ["checkmark.circle.fill", "hammer.circle", "circle.dashed", "xmark.octagon.fill",
                "info.circle.fill", "xmark.circle", "exclamationmark.circle",
                "bubble.left.and.bubble.right.fill", "heart.fill", "arrow.down.circle.fill",
                "folder"].map(name => ({ tag: name, name: name }))
    }

    function test_everyNameHasAGlyph(data) {
        compare(Icons.glyph(data.name).length, 1)
    }
}
