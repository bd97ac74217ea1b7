/*
 * Derives the program's folders from the environment, the user's folders and one stored setting.
 * The pure rules take their inputs as arguments, and the accessors feed them the real ones.
 * Support, logs and home are computed once and then kept, while the game folder is worked out anew
 * at each call. A settings store must be handed over before the stored folder can have an effect.
 */
#include "core/gamedata/Places.h"

#include <cstdlib>
#include <mutex>

#include "core/system/UserFolders.h"

namespace korv::Places {

namespace {

// Guards the pointer below, not the store it points to.
std::mutex settingsLock;
std::shared_ptr<SettingsStore> settings;

// Hands out a shared copy, so the store stays alive and is used outside the lock even if another
// thread replaces it meanwhile.
std::shared_ptr<SettingsStore> settingsStore()
{
    std::lock_guard guard(settingsLock);
    return settings;
}

std::optional<std::string> storedGameFolder()
{
    std::shared_ptr<const SettingsStore> store = settingsStore();
    return store ? store->string(gameFilesFolderKey) : std::nullopt;
}

}  // namespace

std::filesystem::path supportFor(const std::optional<std::filesystem::path>& home,
                                 const std::filesystem::path& applicationSupport)
{
    return home ? *home : applicationSupport / "Korrath Lumivar for Mac";
}

std::filesystem::path logsFor(const std::optional<std::filesystem::path>& home, const std::filesystem::path& library)
{
    return home ? *home / "Logs" : library / "Logs" / "Korrath Lumivar for Mac";
}

std::filesystem::path gameParentFor(const std::optional<std::filesystem::path>& home,
                                    const std::optional<std::string>& storedFolder,
                                    const std::filesystem::path& support)
{
    // Only an absolute path names one folder: a relative one would follow
    // the working folder, and "~" means nothing to the file system.
    if (!home && storedFolder && std::filesystem::path(*storedFolder).is_absolute())
        return *storedFolder;
    return support;
}

const std::optional<std::filesystem::path>& home()
{
    static const std::optional<std::filesystem::path> value = []() -> std::optional<std::filesystem::path> {
        const char* variable = std::getenv("KORV_HOME");
        if (!variable)
            return std::nullopt;
        // Any value counts, the empty one included; a relative one is taken
        // from the working directory now, so later changes of it do not move it.
        std::filesystem::path path(variable);
        std::error_code error;
        auto workingDirectory = std::filesystem::current_path(error);
        // Without a working directory a relative value is returned as it stands.
        if (error || path.is_absolute())
            return path;
        // Joining an empty path would add a trailing separator, so the empty value gives the
        // working directory itself.
        return path.empty() ? workingDirectory : workingDirectory / path;
    }();
    return value;
}

const std::filesystem::path& support()
{
    static const std::filesystem::path value = supportFor(home(), UserFolders::applicationSupport());
    return value;
}

const std::filesystem::path& logs()
{
    static const std::filesystem::path value = logsFor(home(), UserFolders::library());
    return value;
}

std::filesystem::path gameParent()
{
    // With a home folder the settings are not even read, and the result is the support folder,
    // which is then that same home.
    return gameParentFor(home(), home() ? std::nullopt : storedGameFolder(), support());
}

std::filesystem::path gameFolder() { return gameParent() / "Game"; }

std::filesystem::path gameData() { return gameFolder() / "Data"; }

void useSettings(std::shared_ptr<SettingsStore> store)
{
    std::lock_guard guard(settingsLock);
    settings = std::move(store);
}

// Without a store this does nothing and reports nothing. A stored parent shows in the next
// gameParent() call, provided it is absolute and there is no home folder.
void storeGameParent(const std::filesystem::path& parent)
{
    if (std::shared_ptr<SettingsStore> store = settingsStore())
        store->setString(gameFilesFolderKey, parent.string());
}

}  // namespace korv::Places
