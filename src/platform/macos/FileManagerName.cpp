/*
 * Returns the fixed name of the file manager on the Mac.
 */
#include "FileManagerName.h"

namespace korv {

QString fileManagerName() { return QStringLiteral("Finder"); }

}  // namespace korv
