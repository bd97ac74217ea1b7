#pragma once

#include "core/gamedata/SettingsStore.h"

namespace korv {

// The user-settings store on QSettings. The organisation and application
// names are set here rather than taken from a QCoreApplication, so the store
// works the same in import mode, where no application object exists.
class QtSettingsStore : public SettingsStore {
public:
    std::optional<std::string> string(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;
};

}  // namespace korv
