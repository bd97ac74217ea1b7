/*
 * Prepares a run of the Steam downloader and measures what lies on disk. fileList turns the game
 * catalogue into anchored "regex:" lines, and arguments hands the tool the path of such a list
 * along with the target folder. bytes adds up what a folder already holds, and checkRoom weighs a
 * figure of that kind against the free space. Nothing is kept between calls.
 */
#include "core/steam/DownloadFiles.h"

#include <algorithm>

#include "core/gamedata/GameFiles.h"
#include "core/text/Format.h"

namespace korv::DownloadFiles {

namespace fs = std::filesystem;

namespace {

// The name as a regular-expression literal.
std::string escaped(const std::string& name)
{
    // Unescaped, the dot in "A.MIX" would match any character; it becomes "A\.MIX".
    static constexpr std::string_view metacharacters = "\\*?+[](){}^$|./";
    std::string out;
    for (char c : name) {
        if (metacharacters.find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : separator) + part;
    return out;
}

std::vector<std::string> directNames()
{
    std::vector<std::string> names = GameFiles::required();
    names.insert(names.end(), GameFiles::optional().begin(), GameFiles::optional().end());
    for (const Title& title : GameFiles::titles()) {
        names.push_back(title.textures);
        names.push_back(title.movies);
    }
    // Escaping comes last, so required, optional and title names are all literals before fileList
    // joins them with "|".
    std::transform(names.begin(), names.end(), names.begin(), escaped);
    return names;
}

std::string classicLine(const Title& title)
{
    std::string prefix = "Data/" + title.classicFolder;
    // With parts, only MIX and INI files directly inside the listed subfolders match, since
    // "[^/]+" cannot cross a slash. Without them, ".+" takes everything below the folder at any
    // depth.
    if (title.parts)
        return "regex:^" + prefix + "/(" + joined(*title.parts, "|") + ")/[^/]+\\.(MIX|INI)$";
    return "regex:^" + prefix + "/.+$";
}

}  // namespace

std::string fileList()
{
    std::string text = "regex:^Data/(" + joined(directNames(), "|") + ")$\n";
    for (const Title& title : GameFiles::titles())
        text += classicLine(title) + "\n";
    return text;
}

long long bytes(const fs::path& folder)
{
    long long total = 0;
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, error);
    // An error in the walk ends it and the total so far is returned; a file whose size cannot be
    // read is merely left out.
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        std::error_code sizeError;
        if (!walk->is_regular_file(sizeError) || sizeError)
            continue;
        auto size = walk->file_size(sizeError);
        if (!sizeError)
            total += static_cast<long long>(size);
    }
    return total;
}

Result<> checkRoom(long long have, std::optional<long long> free)
{
    // With 10,000,000,000 bytes in place, 7,123,777,419 are missing and 8,123,777,419 are
    // demanded. More in place than expected counts as nothing missing, so the margin alone is
    // still required.
    long long need = std::max(expectedBytes - have, 0LL) + marginBytes;
    if (!free || *free >= need)
        return {};
    return Result<>::failure(
        "There is not enough room: about " + gigabytes(need) + " GB is needed and " + gigabytes(*free) +
        " GB is free. Free some space, or choose another drive (Maintenance, Keep Game Files On\u2026).");
}

std::vector<std::string> arguments(const std::string& appId, const std::string& depotId, const fs::path& fileList,
                                   const fs::path& gameFolder)
{
    return {"-app",
            appId,
            "-depot",
            depotId,
            "-os",
            "windows",
            "-qr",
            "-filelist",
            fileList.string(),
            "-dir",
            gameFolder.string(),
            "-max-downloads",
            "8"};
}

}  // namespace korv::DownloadFiles
