#pragma once

namespace korv {

// Keeps the keyboard on a control the user can see: when the control that
// has it is hidden or greyed out, or goes, the next control in the Tab
// order takes it, in every window of the application. Call once, once the
// application exists.
void keepFocusOnShownControls();

}  // namespace korv
