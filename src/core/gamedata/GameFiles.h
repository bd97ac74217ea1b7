#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korv {

// One game title of the collection. Names are paths relative to "Data".
struct Title {
    std::string key;                     // identity: "EM", "SY"
    std::string name;                    // display name
    std::string library;                 // game library file in Contents/Frameworks
    std::string textures;                // texture archive, directly in Data
    std::string movies;                  // videos archive, directly in Data (optional)
    std::string classicFolder;           // "/"-separated folder of the classic data
    std::vector<std::string> landmarks;  // "SUB/FILE" below classicFolder
    // Present: only these subfolders are taken, and only their MIX/INI files.
    // Absent: the whole classic folder is taken.
    std::optional<std::vector<std::string>> parts;
    std::string saves;  // subfolder of the saved-games folder; empty: the folder itself

    bool operator==(const Title& other) const { return key == other.key; }
};

// The fixed catalogue of the collection's files.
namespace GameFiles {

// Shared files that must all be present, in catalogue order.
const std::vector<std::string>& required();
// Shared files taken along when present.
const std::vector<std::string>& optional();
// Emberis, then Sylvane: the order wherever titles are listed.
const std::vector<Title>& titles();
// The title with this key, or none.
const Title* title(std::string_view key);

}  // namespace GameFiles

}  // namespace korv
