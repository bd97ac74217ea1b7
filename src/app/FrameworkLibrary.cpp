/*
 * Opens the library by its full path in the bundle, binding its symbols at once and keeping them
 * out of other libraries' lookups.
 */
#include "app/FrameworkLibrary.h"

#include <dlfcn.h>

#include "core/system/Bundle.h"

namespace korv {

Result<void*> frameworkEntry(const char* library, const char* symbol)
{
    const auto path = Bundle::root() / "Contents" / "Frameworks" / library;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = handle ? dlsym(handle, symbol) : nullptr;
    if (!entry)
        return Result<void*>::failure(dlerror());
    return entry;
}

}  // namespace korv
