#pragma once

namespace korv {

// Gives every window of the views, as it is first shown, the theme's palette
// for its controls (Theme.controlPalette), and again whenever that palette
// changes: the windows' controls, their menus and the panels over them
// follow the desktop whatever the style's own palette is. The one place that
// applies it. Call once, once the application exists.
void giveWindowsTheThemePalette();

}  // namespace korv
