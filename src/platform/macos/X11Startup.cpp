#include "X11Startup.h"

namespace korv::X11Startup {

// The Mac has no X11 startup notification: nothing to end.
void complete(const QString&, QWindow*) {}

}  // namespace korv::X11Startup
