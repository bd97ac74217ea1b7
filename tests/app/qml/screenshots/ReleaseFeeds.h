#pragma once

#include "app/qml/update/AppUpdateModel.h"

namespace korv::test {

// The screenshot program's own release feeds, served on this machine: one
// that offers nothing newer than the running version, one that does.
AppUpdateModel::Options currentReleaseFeed();
AppUpdateModel::Options newerReleaseFeed();

}  // namespace korv::test
