#pragma once

class QWindow;

namespace korv {

// The window that a dialog of the application belongs to: the one with the
// focus, else the first visible top-level one; none when no window shows.
QWindow* applicationWindow();

}  // namespace korv
