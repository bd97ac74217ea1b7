/*
 * Holds the catalogue in constant function-local statics, built on first call, so references and
 * Title pointers taken from it stay valid while the program runs. title() searches the list that
 * titles() returns, so a lookup by key gives the catalogue's own object, not a copy.
 */
#include "core/gamedata/GameFiles.h"

namespace korv::GameFiles {

const std::vector<std::string>& required()
{
    static const std::vector<std::string> files{
        "MEGAFILES.XML", "CONFIG.MEG", "TEXTURES_SRGB.MEG", "TEXTURES_COMMON_SRGB.MEG", "SFX2D_EN-US.MEG", "MUSIC.MEG",
    };
    return files;
}

const std::vector<std::string>& optional()
{
    static const std::vector<std::string> files{
        "TEXTURES_PATCHES_SRGB.MEG",
        "SFX2D_ALL.MEG",
        "SFX3D.MEG",
        "MOVIES.MEG",
    };
    return files;
}

const std::vector<Title>& titles()
{
    // The initializers must keep the order in which Title declares its fields. Emberis has no
    // parts, so its whole classic folder is taken; Sylvane is limited to the four subfolders
    // named.
    static const std::vector<Title> all{
        Title{
            .key = "EM",
            .name = "Emberis",
            .library = "Emberis.dylib",
            .textures = "TEXTURES_EM_SRGB.MEG",
            .movies = "MOVIES_EM.MEG",
            .classicFolder = "KORRATHDATA/EMBERIS",
            .landmarks = {"CD1/TARVEK.MIX", "CD1/GENERAL.MIX"},
            .parts = std::nullopt,
            .saves = "",
        },
        Title{
            .key = "SY",
            .name = "Sylvane",
            .library = "Sylvane.dylib",
            .textures = "TEXTURES_SY_SRGB.MEG",
            .movies = "MOVIES_SY.MEG",
            .classicFolder = "KORRATHDATA/SYLVANE",
            .landmarks = {"CD1/MAIN.MIX", "CD1/SYLVANE.MIX"},
            .parts = std::vector<std::string>{"CD1", "RIVENHOLD", "DUSKWARD", "COMMUNITY"},
            .saves = "Sylvane",
        },
    };
    return all;
}

const Title* title(std::string_view key)
{
    // Bound by reference, as the address of a loop copy would dangle. Keys match exactly: "em"
    // finds nothing.
    for (const Title& title : titles())
        if (title.key == key)
            return &title;
    return nullptr;
}

}  // namespace korv::GameFiles
