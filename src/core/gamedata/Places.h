#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "gamedata/SettingsStore.h"

namespace korv {

// Every folder the program reads or writes derives from these locations.
// KORV_HOME, when present, moves all of them into one folder.
namespace Places {

// The support folder, fixed at first use.
const std::filesystem::path& support();
// The logs folder, fixed at first use.
const std::filesystem::path& logs();
// The folder that holds "Game"; follows the stored setting at every call.
std::filesystem::path gameParent();
// gameParent() + "Game" and gameParent() + "Game/Data".
std::filesystem::path gameFolder();
std::filesystem::path gameData();

// The settings store gameParent() reads; none reads as no stored value.
void useSettings(std::shared_ptr<const SettingsStore> store);

// The rules behind the locations, as pure functions of their inputs.
std::filesystem::path supportFor(const std::optional<std::filesystem::path>& home,
                                 const std::filesystem::path& applicationSupport);
std::filesystem::path logsFor(const std::optional<std::filesystem::path>& home, const std::filesystem::path& library);
std::filesystem::path gameParentFor(const std::optional<std::filesystem::path>& home,
                                    const std::optional<std::string>& storedFolder,
                                    const std::filesystem::path& support);

}  // namespace Places

}  // namespace korv
