#pragma once

namespace korv {

// Tells screen readers two states that Qt 6.4 leaves out for Qt Quick: a
// disabled item is unavailable (not only drawn grey), and a window whose
// "busy" property holds is busy. Call once, before the views are made.
void exposeAccessibleStates();

}  // namespace korv
