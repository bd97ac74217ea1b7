#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/gamedata/GameFiles.h"

namespace korv {

// What the game-files folder holds, computed from the disk and never stored.
struct GameState {
    std::vector<std::string> missing;  // required shared files absent, catalogue order
    bool any = false;                  // Data holds some game data
    std::set<std::string> installed;   // keys of titles with textures and all landmarks
    std::set<std::string> videos;      // keys of titles with their videos archive

    // Evaluates the game-files folder of Places now.
    static GameState current();
    // Evaluates a given "Data" folder.
    static GameState of(const std::filesystem::path& data);

    // The one playability rule: nothing missing and the title installed.
    bool isReady(const Title& title) const;
    bool anyReady() const;

    bool operator==(const GameState&) const = default;
};

}  // namespace korv
