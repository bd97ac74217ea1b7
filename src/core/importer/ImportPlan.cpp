#include "importer/ImportPlan.h"

#include <system_error>

#include "importer/ImportTexts.h"
#include "importer/Importer.h"
#include "system/CaseBlindLookup.h"
#include "system/UpperCase.h"

namespace korv {

namespace {

namespace fs = std::filesystem;

long long sizeOf(const fs::path& path)
{
    std::error_code error;
    auto size = fs::file_size(path, error);
    return error ? 0 : static_cast<long long>(size);
}

long long sizeOf(const fs::directory_entry& entry)
{
    std::error_code error;
    auto size = entry.file_size(error);
    return error ? 0 : static_cast<long long>(size);
}

// Regular files only; a link is not followed, and an unreadable type skips
// the entry. The type comes with the listing, so this costs no probe.
bool isRegularFile(const fs::directory_entry& entry)
{
    std::error_code error;
    return !entry.is_symlink(error) && !error && entry.is_regular_file(error) && !error;
}

void planSharedFiles(const fs::path& sourceData, const fs::path& targetData, std::vector<CopyItem>& items)
{
    std::vector<std::string> missing;
    auto take = [&](const std::string& name, bool required) {
        if (auto found = Importer::child(sourceData, name))
            items.push_back({*found, targetData / name, sizeOf(*found)});
        else if (required)
            missing.push_back(name);
    };
    for (const std::string& name : GameFiles::required())
        take(name, true);
    for (const std::string& name : GameFiles::optional())
        take(name, false);
    if (!missing.empty())
        throw Importer::Failure(ImportTexts::missingSharedFiles(missing));
}

bool hasExtension(const fs::path& name, std::initializer_list<const char*> extensions)
{
    const std::string extension = upperCased(name.extension().string());
    for (const char* wanted : extensions)
        if (extension == std::string(".") + wanted)
            return true;
    return false;
}

// Only the MIX and INI files directly inside each named part, names upper-cased.
void planParts(const Title& title, const fs::path& classic, const fs::path& destination, std::vector<CopyItem>& items)
{
    for (const std::string& part : *title.parts) {
        auto folder = Importer::child(classic, part);
        if (!folder)
            continue;
        std::error_code error;
        for (fs::directory_iterator entries(*folder, error); !error && entries != fs::directory_iterator();
             entries.increment(error)) {
            const fs::path name = entries->path().filename();
            if (isRegularFile(*entries) && hasExtension(name, {"MIX", "INI"}))
                items.push_back({entries->path(), destination / part / upperCased(name.string()), sizeOf(*entries)});
        }
    }
}

// Every regular file at any depth, under its on-disk relative path.
void planWholeFolder(const fs::path& classic, const fs::path& destination, std::vector<CopyItem>& items)
{
    std::error_code error;
    for (fs::recursive_directory_iterator entries(classic, fs::directory_options::skip_permission_denied, error);
         !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
        if (isRegularFile(*entries)) {
            // Every entry's path is the classic folder's, a separator and the rest.
            const std::string relative = entries->path().native().substr(classic.native().size() + 1);
            items.push_back({entries->path(), destination / relative, sizeOf(*entries)});
        }
    }
}

struct FoundTitle {
    fs::path classic;
    fs::path textures;
};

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
               std::vector<CopyItem>& items)
{
    items.push_back({found.textures, targetData / title.textures, sizeOf(found.textures)});
    if (auto movies = Importer::child(sourceData, title.movies))
        items.push_back({*movies, targetData / title.movies, sizeOf(*movies)});
    const fs::path destination = targetData / title.classicFolder;
    if (title.parts)
        planParts(title, found.classic, destination, items);
    else
        planWholeFolder(found.classic, destination, items);
}

}  // namespace

ImportPlan planImport(const fs::path& sourceData, const fs::path& targetData)
{
    ImportPlan plan;
    planSharedFiles(sourceData, targetData, plan.items);
    for (const Title& title : GameFiles::titles()) {
        if (auto found = findTitle(sourceData, title)) {
            plan.titles.push_back(&title);
            planTitle(title, *found, sourceData, targetData, plan.items);
        }
    }
    if (plan.titles.empty())
        throw Importer::Failure(ImportTexts::noTitle());
    return plan;
}

}  // namespace korv
