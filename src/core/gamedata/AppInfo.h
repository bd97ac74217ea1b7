#pragma once

#include <string>

namespace korv::AppInfo {

// The program's name as the user reads it.
const std::string& displayName();

// The release version of this build; "development" when none was set.
std::string version();

// The maker's website, donation page and chat invitation.
const std::string& website();
const std::string& kofi();
const std::string& discord();

}  // namespace korv::AppInfo
