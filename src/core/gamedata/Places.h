#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/gamedata/SettingsStore.h"

namespace korv {

// Every folder the program reads or writes derives from these locations.
// KORV_HOME, when present, moves all of them into one folder.
namespace Places {

// The support folder, fixed at first use.
const std::filesystem::path& support();
// The logs folder, fixed at first use.
const std::filesystem::path& logs();
// The folder KORV_HOME names, fixed at first use; none without it. While
// there is one, the game files stay in it whatever is stored.
const std::optional<std::filesystem::path>& home();
// The folder that holds "Game"; follows the stored setting at every call.
std::filesystem::path gameParent();
// gameParent() + "Game" and gameParent() + "Game/Data".
std::filesystem::path gameFolder();
std::filesystem::path gameData();

// The program's one way to the settings store: the store gameParent()
// reads and storeGameParent() writes; none reads as no stored value and
// writes nothing.
void useSettings(std::shared_ptr<SettingsStore> store);
// Stores the folder that holds "Game" under "GameFilesFolder".
void storeGameParent(const std::filesystem::path& parent);

// The rules behind the locations, as pure functions of their inputs.
std::filesystem::path supportFor(const std::optional<std::filesystem::path>& home,
                                 const std::filesystem::path& applicationSupport);
std::filesystem::path logsFor(const std::optional<std::filesystem::path>& home, const std::filesystem::path& library);
std::filesystem::path gameParentFor(const std::optional<std::filesystem::path>& home,
                                    const std::optional<std::string>& storedFolder,
                                    const std::filesystem::path& support);

}  // namespace Places

}  // namespace korv
