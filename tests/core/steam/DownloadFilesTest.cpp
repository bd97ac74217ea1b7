/*
 * Pins down what a Steam download is asked for and the disk space it needs: the file list text,
 * the bytes already present, the room check and the downloader's argument list. The expected texts
 * are written out in full, so any change to the selection, the messages or the argument order
 * shows up here.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/steam/DownloadFiles.h"

namespace korv {
namespace {

// EMBERIS is taken at any depth, but SYLVANE only gives MIX and INI files lying directly in four
// named folders, because [^/]+ cannot cross a slash.
TEST(DownloadFiles, fileListSelectsTheCatalogue)
{
    EXPECT_EQ(DownloadFiles::fileList(),
              "regex:^Data/(MEGAFILES\\.XML|CONFIG\\.MEG|TEXTURES_SRGB\\.MEG|TEXTURES_COMMON_SRGB\\.MEG|"
              "SFX2D_EN-US\\.MEG|MUSIC\\.MEG|TEXTURES_PATCHES_SRGB\\.MEG|SFX2D_ALL\\.MEG|SFX3D\\.MEG|MOVIES\\.MEG|"
              "TEXTURES_EM_SRGB\\.MEG|MOVIES_EM\\.MEG|TEXTURES_SY_SRGB\\.MEG|MOVIES_SY\\.MEG)$\n"
              "regex:^Data/KORRATHDATA/EMBERIS/.+$\n"
              "regex:^Data/KORRATHDATA/SYLVANE/(CD1|RIVENHOLD|DUSKWARD|COMMUNITY)/[^/]+\\.(MIX|INI)$\n");
}

TEST(DownloadFiles, bytesAddsUpEveryFileBelow)
{
    test::TempDir root;
    test::writeFile(root / "Data/A.MEG", std::string(10, 'a'));
    test::writeFile(root / "Data/deep/er/B.MIX", std::string(300, 'b'));
    test::writeFile(root / "Data/.hidden", std::string(7, 'c'));
    std::filesystem::create_directories(root / "Data/empty");
    // 10 + 300 + 7 bytes: nested and hidden files count, and the empty folder adds nothing.
    EXPECT_EQ(DownloadFiles::bytes(root / "Data"), 317);
    EXPECT_EQ(DownloadFiles::bytes(root / "none"), 0);
    EXPECT_EQ(DownloadFiles::bytes(root / "Data/A.MEG"), 0);
}

struct RoomCase {
    long long have;
    // With nullopt the free space is unknown, and the check lets the download go on.
    std::optional<long long> free;
    Result<> expected;
};

TEST(DownloadFiles, roomNeedsWhatIsMissingAndAMargin)
{
    auto text = [](const char* need, const char* free) {
        return Result<>::failure(std::string("There is not enough room: about ") + need + " GB is needed and " + free +
                                 " GB is free. Free some space, or choose another drive (Maintenance, Keep Game "
                                 "Files On\u2026).");
    };
    // With nothing present, 18,123,777,419 free bytes are just enough, and one byte less fails
    // although both figures round to 18.1. With 10 GB present the need falls to about 8.1 GB. With
    // 20 GB, more than the whole download, only the margin of about 1.0 GB remains.
    for (const RoomCase& c : std::vector<RoomCase>{
             {0, 16'000'000'000, text("18.1", "16.0")},
             {0, 18'123'777'418, text("18.1", "18.1")},
             {0, 18'123'777'419, {}},
             {20'000'000'000, 900'000'000, text("1.0", "0.9")},
             {20'000'000'000, 1'000'000'000, {}},
             {10'000'000'000, 8'000'000'000, text("8.1", "8.0")},
             {0, std::nullopt, {}},
         })
        EXPECT_EQ(DownloadFiles::checkRoom(c.have, c.free), c.expected) << c.have << " " << c.free.value_or(-1);
}

TEST(DownloadFiles, thirteenArgumentsInOrder)
{
    EXPECT_EQ(DownloadFiles::arguments("11", "22", "/s/steam-files.txt", "/g/Game"),
              (std::vector<std::string>{"-app", "11", "-depot", "22", "-os", "windows", "-qr", "-filelist",
                                        "/s/steam-files.txt", "-dir", "/g/Game", "-max-downloads", "8"}));
}

}  // namespace
}  // namespace korv
