#include "FileManagerName.h"

namespace korv {

// Whichever the desktop has: the freedesktop service that shows items
// answers for all of them under this name.
QString fileManagerName() { return QStringLiteral("File Manager"); }

}  // namespace korv
