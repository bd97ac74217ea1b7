import QtQuick
import QtQuick.Controls
import KorrathLumivar

// One icon by its name, drawn from the icon font at a text size.
Label {
    property string name
    property real size: Theme.bodySize

    text: Icons.glyph(name)
    font.family: Icons.family
    font.pointSize: size * 1.15
    Accessible.ignored: true
}
