/*
 * Serves the name and links as references to function-local statics, built on first use and valid
 * until the program ends, and the version as a fresh string; all but the name come from KORV_
 * macros.
 */
#include "core/gamedata/AppInfo.h"

namespace korv::AppInfo {

const std::string& displayName()
{
    static const std::string name = "Korrath Lumivar for Mac";
    return name;
}

std::string version()
{
    std::string value = KORV_VERSION;
    return value.empty() ? "development" : value;
}

const std::string& website()
{
    static const std::string address = KORV_WEBSITE;
    return address;
}

const std::string& kofi()
{
    static const std::string address = KORV_KOFI;
    return address;
}

const std::string& discord()
{
    static const std::string address = KORV_DISCORD;
    return address;
}

}  // namespace korv::AppInfo
