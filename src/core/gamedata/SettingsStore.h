#pragma once

#include <optional>
#include <string>

namespace korv {

// The user-settings store, as the core sees it. The application supplies
// the real one to Places, the only way the program reaches it; tests supply
// their own. Places calls it from whichever thread asks for a location:
// refreshes and imports run on worker threads, so a store takes calls from
// any thread, also at the same time.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> string(const std::string& key) const = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
};

// The key under which the folder holding "Game" is stored.
inline constexpr const char* gameFilesFolderKey = "GameFilesFolder";

}  // namespace korv
