#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace korv::test {

// Every entry below root by relative path, with its type, permissions,
// size, modification and change times, and the content of files up to 1 MiB:
// equal snapshots mean nothing was written.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root);

// Every entry below root, by relative path, that is named as an import's
// side file (a copy under way, or a folder of them).
std::vector<std::string> sideFilesBelow(const std::filesystem::path& root);

// A file of the given size whose bytes depend on seed and position.
void writeSizedFile(const std::filesystem::path& path, long long size, char seed = 'a');

// While it lives, the stored game-files folder setting names parent, so the
// game files live in parent/Game (with KORV_HOME unset, as in the tests).
class GameParentSetting {
public:
    explicit GameParentSetting(const std::filesystem::path& parent);
    ~GameParentSetting();
    GameParentSetting(const GameParentSetting&) = delete;
    GameParentSetting& operator=(const GameParentSetting&) = delete;
};

// A small tmpfs mounted at folder in a mount namespace of this process's own
// (root only), so a test can fill a disk; unmounted when the object goes.
class PrivateTmpfs {
public:
    PrivateTmpfs(const std::filesystem::path& folder, const std::string& size);
    ~PrivateTmpfs();
    PrivateTmpfs(const PrivateTmpfs&) = delete;
    PrivateTmpfs& operator=(const PrivateTmpfs&) = delete;

private:
    std::filesystem::path folder_;
};

}  // namespace korv::test
