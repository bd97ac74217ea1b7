/*
 * Builds the sentences an import shows: the ones Importer throws as the text of a Failure, and the
 * notes it keeps after a run that succeeded. Each function only joins fixed wording with the names
 * or numbers passed in, so none depends on another or on any state.
 */
#include "core/importer/ImportTexts.h"

#include "core/text/Format.h"

namespace korv::ImportTexts {

std::string noCollection()
{
    return "No Korrath Lumivar Collection was found there. Choose the game's folder (it has a folder called Data "
           "inside, with CONFIG.MEG in it): on a PC with Steam it is in steamapps/common.";
}

std::string missingSharedFiles(const std::vector<std::string>& names)
{
    // The separator goes before every name but the first: A.MEG and B.MEG give "A.MEG, B.MEG".
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return "These files are missing from the Lumivar Collection there: " + list +
           ". Check the copy is complete (in Steam: Properties, Installed Files, Verify integrity).";
}

std::string noTitle()
{
    return "The Lumivar Collection there has neither game's data (Data/KORRATHDATA/EMBERIS or SYLVANE, with "
           "TEXTURES_EM_SRGB.MEG or TEXTURES_SY_SRGB.MEG). Check the copy is complete.";
}

std::string notEnoughRoom(long long needed, long long free)
{
    // Both amounts arrive in bytes. The importer passes the bytes still to copy as needed, without
    // the margin it keeps free beyond them.
    return "There is not enough room: " + gigabytes(needed) + " GB is needed and " + gigabytes(free) +
           " GB is free. Free some space, or choose another drive (Maintenance, Keep Game Files On\u2026).";
}

std::string cancelled() { return "The import was cancelled. What was copied is kept; add the game again to finish."; }

std::string couldNotCopy(const std::string& fileName) { return fileName + " could not be copied."; }

std::string couldNotCopy(const std::string& fileName, const std::string& systemError)
{
    return fileName + " could not be copied: " + systemError;
}

std::string changedWhileCopied(const std::string& fileName) { return fileName + " changed while it was being copied."; }

std::string alreadyInPlace() { return "Everything was already in place."; }

std::string videosAbsent(const Title& title)
{
    // The importer looks for title.movies below the target data folder, so the text shows a
    // relative path.
    return "The lumivar videos for " + title.name + " (" + title.movies + ") were not there.";
}

}  // namespace korv::ImportTexts
