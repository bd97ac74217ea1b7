#pragma once

#include <QString>

class QWindow;

namespace korv::X11Startup {

// Ends the X11 startup notification sequence startupId (a "remove" message
// to the root window), so that the launcher stops showing the start as
// under way; from: the window that sends it, or none. Does nothing when the
// application does not run on X11.
void complete(const QString& startupId, QWindow* from);

}  // namespace korv::X11Startup
