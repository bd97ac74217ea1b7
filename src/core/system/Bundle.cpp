/*
 * Climbs three levels from the executable, past MacOS and Contents, once per process.
 */
#include "core/system/Bundle.h"

#include "core/system/Executable.h"

namespace korv::Bundle {

std::filesystem::path root()
{
    static const std::filesystem::path bundle = runningExecutable().parent_path().parent_path().parent_path();
    return bundle;
}

}  // namespace korv::Bundle
