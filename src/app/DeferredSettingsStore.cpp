#include "DeferredSettingsStore.h"

#include <cstdio>

#include "FrameworkLibrary.h"

namespace korv {

SettingsStore* DeferredSettingsStore::store() const
{
    // Places may ask from any thread; the library is loaded once.
    std::call_once(loaded_, [this] {
        std::string error;
        if (auto create = reinterpret_cast<SettingsStore* (*)()>(
                frameworkEntry(KORV_SETTINGS_LIBRARY, "korvCreateSettingsStore", error)))
            store_.reset(create());
        else
            std::fprintf(stderr, "The settings could not be read: %s\n", error.c_str());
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
