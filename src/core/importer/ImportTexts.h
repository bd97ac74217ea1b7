#pragma once

#include <string>

#include "core/gamedata/GameFiles.h"

// The texts an import shows the user, word for word.
namespace korv::ImportTexts {

std::string noCollection();
std::string missingSharedFiles(const std::vector<std::string>& names);
std::string noTitle();
std::string notEnoughRoom(long long needed, long long free);
std::string cancelled();
std::string couldNotCopy(const std::string& fileName);
std::string couldNotCopy(const std::string& fileName, const std::string& systemError);
std::string changedWhileCopied(const std::string& fileName);
std::string alreadyInPlace();
std::string videosAbsent(const Title& title);

}  // namespace korv::ImportTexts
