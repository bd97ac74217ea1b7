#pragma once

#include <memory>
#include <mutex>

#include "core/gamedata/SettingsStore.h"

namespace korv {

// The user-settings store of import mode. It loads the settings library
// (and with it QtCore) only when a setting is first asked for, which never
// happens under KORV_HOME. When the library cannot be loaded it says why on
// standard error and reads as a store with nothing in it.
class DeferredSettingsStore : public SettingsStore {
public:
    std::optional<std::string> string(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;

private:
    SettingsStore* store() const;

    mutable std::once_flag loaded_;
    mutable std::unique_ptr<SettingsStore> store_;
};

}  // namespace korv
