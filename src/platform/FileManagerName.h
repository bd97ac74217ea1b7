#pragma once

#include <QString>

namespace korv {

// The desktop's file manager as the launcher's own texts name it ("Show
// Logs in …"); one file per platform, chosen by the build.
QString fileManagerName();

}  // namespace korv
