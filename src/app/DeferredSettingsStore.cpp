#include "DeferredSettingsStore.h"

#include <dlfcn.h>

#include "SettingsLibrary.h"
#include "system/Bundle.h"

namespace korv {

SettingsStore* DeferredSettingsStore::store() const
{
    // Places may ask from any thread; the library is loaded once.
    std::call_once(loaded_, [this] {
        const auto library = Bundle::root() / "Contents" / "Frameworks" / KORV_SETTINGS_LIBRARY;
        // Stays loaded to the end of the process: the store's code lives there.
        if (void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL))
            if (auto create = reinterpret_cast<SettingsStore* (*)()>(dlsym(handle, "korvCreateSettingsStore")))
                store_.reset(create());
    });
    return store_.get();
}

std::optional<std::string> DeferredSettingsStore::string(const std::string& key) const
{
    SettingsStore* real = store();
    return real ? real->string(key) : std::nullopt;
}

void DeferredSettingsStore::setString(const std::string& key, const std::string& value)
{
    if (SettingsStore* real = store())
        real->setString(key, value);
}

}  // namespace korv
