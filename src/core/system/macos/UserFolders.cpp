// The per-user folders on macOS, below the home folder's Library.
#include "core/system/UserFolders.h"

namespace korv::UserFolders {

std::filesystem::path applicationSupport() { return home() / "Library" / "Application Support"; }

std::filesystem::path library() { return home() / "Library"; }

}  // namespace korv::UserFolders
