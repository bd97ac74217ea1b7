/*
 * Forwards each read and write to a store made by a library that is loaded on first use.
 */
#include "app/DeferredSettingsStore.h"

#include <cstdio>

#include "app/FrameworkLibrary.h"

namespace korv {

SettingsStore* DeferredSettingsStore::store() const
{
    // Places may ask from any thread; the library is loaded once.
    std::call_once(loaded_, [this] {
        // A failed load returns normally, so call_once counts it as done: the reason is printed
        // once, and store_ stays null without another try.
        const Result<void*> create = frameworkEntry(KORV_SETTINGS_LIBRARY, "korvCreateSettingsStore");
        if (create.ok())
            store_.reset(reinterpret_cast<SettingsStore* (*)()>(create.value())());
        else
            std::fprintf(stderr, "The settings could not be read: %s\n", create.reason().c_str());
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
