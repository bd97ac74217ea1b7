#pragma once

#include <optional>
#include <string>

namespace korv {

// The user-settings store, as the core sees it. The application supplies
// the real one; tests supply their own.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> string(const std::string& key) const = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
};

// The key under which the folder holding "Game" is stored.
inline constexpr const char* gameFilesFolderKey = "GameFilesFolder";

}  // namespace korv
