/*
 * Checks a folder listing and status reader against real entries in a temporary folder: plain and
 * hidden files, a folder, links to both and a FIFO. The listing is compared with the standard
 * library's own, so names, kinds and order must agree, and links must be reported as links. Status
 * lookups by name and the opening of subfolders are then tried through links, and a folder that
 * failed to open must answer with nothing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "core/importer/OpenFolder.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Kind = OpenFolder::Kind;
using Listing = std::vector<std::pair<std::string, Kind>>;

// The folder's entries as the standard library lists them, in its order,
// with their kinds when links are not followed.
Listing platformListing(const fs::path& folder)
{
    Listing listing;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const fs::file_status status = entry.symlink_status();
        // A link's own status is neither a regular file nor a folder, so links land in the last
        // case, together with the FIFO.
        const Kind kind = fs::is_regular_file(status) ? Kind::regularFile
                          : fs::is_directory(status)  ? Kind::folder
                                                      : Kind::other;
        listing.emplace_back(entry.path().filename().string(), kind);
    }
    return listing;
}

TEST(OpenFolder, ListsEveryEntryInThePlatformsOrderWithoutFollowingLinks)
{
    TempDir dir;
    test::writeFile(dir / "FILE.MIX", "data");
    test::writeFile(dir / ".hidden", "h");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "FILE.MIX", dir / "link.mix");
    fs::create_directory_symlink(dir / "folder", dir / "folder-link");
    // A FIFO gives the listing an entry that is not a file, folder or link.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);

    const OpenFolder folder(dir.path(), OpenFolder::Use::listing);
    ASSERT_TRUE(folder.valid());
    auto entries = folder.entries();
    ASSERT_TRUE(entries.has_value());
    Listing listing;
    for (const OpenFolder::Entry& entry : *entries)
        listing.emplace_back(entry.name, folder.kind(entry));
    EXPECT_EQ(listing, platformListing(dir.path()));
    EXPECT_EQ(listing.size(), 6u) << "hidden entries included, \".\" and \"..\" left out";
    EXPECT_EQ(folder.entries()->size(), 6u) << "a second listing starts from the beginning";
}

TEST(OpenFolder, StatusFollowsALinkAndLinkStatusDoesNot)
{
    TempDir dir;
    test::writeFile(dir / "FILE.MIX", "twelve bytes");
    // The target is relative, so it resolves from the folder that holds the link, not from the
    // working directory.
    fs::create_symlink("FILE.MIX", dir / "link.mix");
    for (auto use : {OpenFolder::Use::listing, OpenFolder::Use::probing}) {
        const OpenFolder folder(dir.path(), use);
        auto followed = folder.status("link.mix");
        auto link = folder.linkStatus("link.mix");
        ASSERT_TRUE(followed && link);
        EXPECT_TRUE(S_ISREG(followed->st_mode));
        // "twelve bytes" is 12 bytes long, whereas the link's own target text, "FILE.MIX", has 8,
        // so the size shows which of the two was read.
        EXPECT_EQ(followed->st_size, 12);
        EXPECT_TRUE(S_ISLNK(link->st_mode));
        EXPECT_EQ(folder.status("absent"), std::nullopt);
    }
}

TEST(OpenFolder, SubfolderThroughALinkIsNotOpened)
{
    TempDir dir;
    test::writeFile(dir / "folder/INNER.MIX");
    fs::create_directory_symlink(dir / "folder", dir / "folder-link");
    const OpenFolder folder(dir.path(), OpenFolder::Use::listing);
    const OpenFolder sub(folder, "folder");
    ASSERT_TRUE(sub.valid());
    ASSERT_TRUE(sub.entries().has_value());
    EXPECT_EQ(sub.entries()->front().name, "INNER.MIX");
    EXPECT_FALSE(OpenFolder(folder, "folder-link").valid());
}

TEST(OpenFolder, FolderThatCannotBeOpenedListsAndProbesNothing)
{
    TempDir dir;
    test::writeFile(dir / "file");
    // One path does not exist and the other exists but is a regular file.
    for (const fs::path& path : {dir / "absent", dir / "file"}) {
        const OpenFolder folder(path, OpenFolder::Use::listing);
        EXPECT_FALSE(folder.valid()) << path;
        EXPECT_EQ(folder.entries(), std::nullopt) << path;
        EXPECT_EQ(folder.status("x"), std::nullopt) << path;
    }
}

}  // namespace
}  // namespace korv
