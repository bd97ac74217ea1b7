import QtQuick
import KorrathLumivar.Style
import KorrathLumivar

// One icon by its name, drawn from the icon font a little larger than the
// text it stands beside. Decoration only: the text beside it says it all.
Label {
    property string name
    property real size: Theme.bodySize

    text: Icons.glyph(name)
    font.family: Icons.family
    font.pointSize: size * Theme.iconScale
    Accessible.ignored: true
}
