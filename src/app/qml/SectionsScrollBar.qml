import QtQuick
import KorrathLumivar.Style

// The bar of the window's scrolling sections, in the style's look; the
// sections say when it shows.
ScrollBar {}
