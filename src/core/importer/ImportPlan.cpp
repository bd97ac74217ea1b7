/*
 * Works out which files an import copies and where to, without copying any. planImport notes the
 * identities of the folders to leave out, plans the shared files, then tests each known title with
 * findTitle and plans those it finds. All steps append to one list, so the shared files come first
 * and each title's files follow together. A missing required file or the lack of any title throws;
 * a folder that cannot be listed only adds nothing. missingSharedFiles and titlesIn answer the
 * same two questions without making a plan.
 */
#include "core/importer/ImportPlan.h"

#include <algorithm>
#include <system_error>

#include "core/importer/ImportTexts.h"
#include "core/importer/Importer.h"
#include "core/importer/OpenFolder.h"
#include "core/importer/SideFiles.h"
#include "core/system/CaseBlindLookup.h"
#include "core/system/UpperCase.h"

namespace korv {

namespace {

namespace fs = std::filesystem;

// Follows a link to the file it leads to, unlike the overload below. An unreadable size becomes 0,
// which does not pass for an empty file later: copyFile then moves nothing and fails if the opened
// source holds any bytes.
long long sizeOf(const fs::path& path)
{
    std::error_code error;
    auto size = fs::file_size(path, error);
    return error ? 0 : static_cast<long long>(size);
}

// The location of the entry called name in folder.
std::string inside(const std::string& folder, const std::string& name)
{
    std::string location;
    location.reserve(folder.size() + 1 + name.size());
    return location.append(folder).append(1, '/').append(name);
}

// The entry's size, 0 when it cannot be read; a link is not followed.
long long sizeOf(const OpenFolder& folder, const std::string& name)
{
    auto status = folder.linkStatus(name.c_str());
    return status ? static_cast<long long>(status->st_size) : 0;
}

void planSharedFiles(const fs::path& sourceData, const fs::path& targetData, std::vector<CopyItem>& items)
{
    // Every missing name is gathered before throwing, so the user is told all of them at once.
    if (std::vector<std::string> missing = missingSharedFiles(sourceData); !missing.empty())
        throw Importer::Failure(ImportTexts::missingSharedFiles(missing));
    // Required files are known to be present by now; an optional one that is absent is skipped.
    // The destination takes its name from the list, not from the path found.
    for (const auto* names : {&GameFiles::required(), &GameFiles::optional()})
        for (const std::string& name : *names)
            if (auto found = Importer::child(sourceData, name))
                items.push_back({found->native(), inside(targetData.native(), name), sizeOf(*found)});
}

// The extension as a path reads it: from the last full stop on, unless
// that starts the name.
bool hasExtension(const std::string& name, std::initializer_list<const char*> extensions)
{
    // "a.b.ini" gives "INI" and "a." gives an empty extension, while "ini" and ".ini" have none.
    // The name's extension is upper-cased before comparing, so the wanted ones must be given in
    // capitals.
    const std::size_t stop = name.rfind('.');
    if (stop == std::string::npos || stop == 0)
        return false;
    const std::string extension = upperCased(std::string_view(name).substr(stop + 1));
    for (const char* wanted : extensions)
        if (extension == wanted)
            return true;
    return false;
}

// Only the regular MIX and INI files directly inside each named part, names
// upper-cased; none named as a side file.
void planParts(const Title& title, const fs::path& classic, const std::string& destination,
               std::vector<CopyItem>& items)
{
    // The caller has checked that parts is set. A part that is absent or cannot be listed is
    // passed over, and folders inside a part are not entered. An entry "abc.mix" is read under
    // that name but goes to "ABC.MIX" in the part's folder.
    for (const std::string& part : *title.parts) {
        auto found = Importer::child(classic, part);
        if (!found)
            continue;
        const OpenFolder folder(*found, OpenFolder::Use::listing);
        auto entries = folder.entries();
        if (!entries)
            continue;
        for (const OpenFolder::Entry& entry : *entries)
            if (hasExtension(entry.name, {"MIX", "INI"}) && !isSideName(entry.name) &&
                folder.kind(entry) == OpenFolder::Kind::regularFile)
                items.push_back({inside(found->native(), entry.name),
                                 inside(inside(destination, part), upperCased(entry.name)),
                                 sizeOf(folder, entry.name)});
    }
}

// A folder as the platform knows it, whatever path leads there.
struct FolderIdentity {
    // An inode number is unique only within its device, so it takes both to tell folders apart.
    dev_t device;
    ino_t inode;
};

// A folder whose status cannot be read, such as one that does not exist, is left out and so
// excludes nothing.
std::vector<FolderIdentity> identities(const std::vector<fs::path>& folders)
{
    std::vector<FolderIdentity> found;
    for (const fs::path& folder : folders)
        if (auto status = OpenFolder(folder, OpenFolder::Use::probing).ownStatus())
            found.push_back({status->st_dev, status->st_ino});
    return found;
}

// Compares identities instead of paths, so another spelling or a link in the path makes no
// difference. A folder without a readable status counts as not excluded.
bool isOneOf(const OpenFolder& folder, const std::vector<FolderIdentity>& folders)
{
    auto status = folder.ownStatus();
    return status && std::any_of(folders.begin(), folders.end(), [&](const FolderIdentity& other) {
               return other.device == status->st_dev && other.inode == status->st_ino;
           });
}

// Every regular file at any depth, depth first in listing order, under its
// on-disk path relative to the folder walked; links are not followed, and
// the excluded folders are not entered. An entry named as a side file is
// left out: its copy would be taken for one.
void planTree(const OpenFolder& folder, const std::string& source, const std::string& destination,
              const std::vector<FolderIdentity>& excluded, std::vector<CopyItem>& items)
{
    auto entries = folder.entries();
    if (!entries)
        return;
    for (const OpenFolder::Entry& entry : *entries) {
        if (isSideName(entry.name))
            continue;
        switch (folder.kind(entry)) {
        case OpenFolder::Kind::folder: {
            // Opened through its parent and compared before it is listed, so nothing below an
            // excluded folder reaches the plan.
            const OpenFolder subfolder(folder, entry.name);
            if (!isOneOf(subfolder, excluded))
                planTree(subfolder, inside(source, entry.name), inside(destination, entry.name), excluded, items);
            break;
        }
        case OpenFolder::Kind::regularFile:
            items.push_back({inside(source, entry.name), inside(destination, entry.name), sizeOf(folder, entry.name)});
            break;
        default:
            break;
        }
    }
}

struct FoundTitle {
    fs::path classic;
    fs::path textures;
};

// A title counts as present only with its classic folder, its textures and every landmark, which
// is looked up inside the classic folder. Movies are not asked for here, as planTitle treats them
// as optional.
std::optional<FoundTitle> findTitle(const fs::path& sourceData, const Title& title)
{
    auto classic = pathIgnoringCase(sourceData, title.classicFolder);
    if (!classic)
        return std::nullopt;
    auto textures = Importer::child(sourceData, title.textures);
    if (!textures)
        return std::nullopt;
    for (const std::string& landmark : title.landmarks)
        if (!pathIgnoringCase(*classic, landmark))
            return std::nullopt;
    return FoundTitle{*classic, *textures};
}

void planTitle(const Title& title, const FoundTitle& found, const fs::path& sourceData, const fs::path& targetData,
               const std::vector<FolderIdentity>& excluded, std::vector<CopyItem>& items)
{
    items.push_back({found.textures.native(), inside(targetData.native(), title.textures), sizeOf(found.textures)});
    if (auto movies = Importer::child(sourceData, title.movies))
        items.push_back({movies->native(), inside(targetData.native(), title.movies), sizeOf(*movies)});
    // The top folder gets the title's own spelling, whatever the source calls it. With named parts
    // only their MIX and INI files are taken; without them the whole tree goes, names unchanged.
    const std::string destination = inside(targetData.native(), title.classicFolder);
    if (title.parts)
        planParts(title, found.classic, destination, items);
    else
        planTree(OpenFolder(found.classic, OpenFolder::Use::listing), found.classic.native(), destination, excluded,
                 items);
}

}  // namespace

ImportPlan planImport(const fs::path& sourceData, const fs::path& targetData, const std::vector<fs::path>& ownFolders)
{
    // Read once, before any tree is walked, and shared by all titles.
    const std::vector<FolderIdentity> excluded = identities(ownFolders);
    ImportPlan plan;
    planSharedFiles(sourceData, targetData, plan.items);
    for (const Title& title : GameFiles::titles()) {
        if (auto found = findTitle(sourceData, title)) {
            // The plan keeps pointers into the GameFiles list, so that list must outlive it.
            plan.titles.push_back(&title);
            planTitle(title, *found, sourceData, targetData, excluded, plan.items);
        }
    }
    if (plan.titles.empty())
        throw Importer::Failure(ImportTexts::noTitle());
    return plan;
}

// Keeps the order of the required list; an empty result means that all are there. planSharedFiles
// relies on this same check.
std::vector<std::string> missingSharedFiles(const fs::path& sourceData)
{
    std::vector<std::string> missing;
    for (const std::string& name : GameFiles::required())
        if (!Importer::child(sourceData, name))
            missing.push_back(name);
    return missing;
}

// Uses the test planImport uses, so both agree on an unchanged folder. Shared files are not looked
// at: a title can be listed here while planImport still throws for a missing one.
std::vector<const Title*> titlesIn(const fs::path& sourceData)
{
    std::vector<const Title*> titles;
    for (const Title& title : GameFiles::titles())
        if (findTitle(sourceData, title))
            titles.push_back(&title);
    return titles;
}

}  // namespace korv
