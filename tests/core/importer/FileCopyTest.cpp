/*
 * Copies real files in temporary folders and checks what reaches the destination, what is reported
 * on the way and what is left behind. The tests go through copyAndDeliver, which first fills a
 * side file next to the destination and then has the delivery put it in place. copyRecorded adds a
 * log of the reported chunks and cancellation checks, and failureText turns a thrown failure into
 * text to compare. The last test also looks at the page cache, for which cacheOnly sets the
 * starting state and cachedPages reads the state before and after the copy.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ImportSupport.h"
#include "TestSupport.h"
#include "core/importer/FileCopy.h"
#include "core/importer/FileDelivery.h"
#include "core/importer/ImportPlan.h"
#include "core/importer/Importer.h"
#include "core/importer/SideFiles.h"
#include "core/importer/WriteBehind.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

constexpr long long chunk = 8'388'608;

struct CopyRecord {
    std::vector<long long> chunks;
    int checks = 0;
};

// A file that cannot be measured counts as 0 bytes instead of throwing, so a missing source gets
// as far as copyFile and fails there with the importer's own text.
long long sizeOf(const fs::path& file)
{
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return error ? 0 : static_cast<long long>(size);
}

// Copies source to destination through the side file of a run's first copy.
void copyAndDeliver(const fs::path& source, const fs::path& destination, const std::function<void(long long)>& progress,
                    const std::function<bool()>& cancelled)
{
    WriteBehind writeBehind;
    FileDelivery delivery(destination.parent_path());
    const CopyItem item{source.string(), destination.string(), sizeOf(source)};
    // If copyFile throws, add is never reached, so a cancelled or failed copy is never handed over
    // for delivery.
    delivery.add(copyFile(item, sideFileOf(item.destination, 0), progress, cancelled, writeBehind), item.size);
    delivery.finish();
}

// cancelAtCheck counts from 1. The counter is raised before it is compared, so the default 0 never
// matches and the copy runs to its end.
CopyRecord copyRecorded(const fs::path& source, const fs::path& destination, int cancelAtCheck = 0)
{
    CopyRecord record;
    copyAndDeliver(
        source, destination, [&](long long bytes) { record.chunks.push_back(bytes); },
        [&] { return ++record.checks == cancelAtCheck; });
    return record;
}

// Catches the importer's own failure type and nothing else; another exception leaves this function
// and fails the test.
std::string failureText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Importer::Failure& failure) {
        return failure.text;
    }
    return "(no failure)";
}

TEST(FileCopy, ChunksOfEightMebibytes)
{
    // For chunk + 1, which is 8,388,609 bytes, the reports are 8,388,608 and 1, with three checks:
    // one before each of the two reads that bring data and one before the read that finds the end.
    // An empty file reports nothing but is still checked once.
    struct Case {
        long long size;
        std::vector<long long> chunks;
    } cases[] = {
        {0, {}}, {1, {1}}, {chunk, {chunk}}, {chunk + 1, {chunk, 1}}, {2 * chunk + 5, {chunk, chunk, 5}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        test::writeSizedFile(dir / "src/ARCHIVE.MEG", c.size);
        CopyRecord record = copyRecorded(dir / "src/ARCHIVE.MEG", dir / "ARCHIVE.MEG");
        EXPECT_EQ(record.chunks, c.chunks) << c.size;
        EXPECT_EQ(record.checks, static_cast<int>(c.chunks.size()) + 1) << "one check before every read";
        EXPECT_EQ(test::readFile(dir / "ARCHIVE.MEG"), test::readFile(dir / "src/ARCHIVE.MEG")) << c.size;
        EXPECT_EQ(test::sideFilesBelow(dir.path()), std::vector<std::string>{});
    }
}

TEST(FileCopy, AcrossFileSystemsByteForByte)
{
    TempDir dir;
    // With the source on a file system of its own, a rename or a hard link could not stand in for
    // copying the bytes. 32 MiB leaves ample room for a source of 8 MiB and one byte.
    test::PrivateTmpfs other(dir / "other", "32m");
    test::writeSizedFile(dir / "other/ARCHIVE.MEG", chunk + 1, 'q');
    CopyRecord record = copyRecorded(dir / "other/ARCHIVE.MEG", dir / "ARCHIVE.MEG");
    EXPECT_EQ(record.chunks, (std::vector<long long>{chunk, 1}));
    EXPECT_EQ(test::readFile(dir / "ARCHIVE.MEG"), test::readFile(dir / "other/ARCHIVE.MEG"));
}

TEST(FileCopy, ALeftoverSideFileIsOverwrittenNotAppendedTo)
{
    TempDir dir;
    // This is the same side file, number 0, that copyAndDeliver uses. Without truncation, 997 of
    // the 1000 old bytes would stay behind the three new ones.
    test::writeFile(sideFileOf((dir / "CONFIG.MEG").string(), 0), std::string(1000, 'x'));
    test::writeFile(dir / "src/CONFIG.MEG", "new");
    copyRecorded(dir / "src/CONFIG.MEG", dir / "CONFIG.MEG");
    EXPECT_EQ(test::readFile(dir / "CONFIG.MEG"), "new");
    EXPECT_EQ(test::sideFilesBelow(dir.path()), std::vector<std::string>{});
}

TEST(FileCopy, OldDestinationStaysUntilTheNewContentIsComplete)
{
    TempDir dir;
    test::writeFile(dir / "ARCHIVE.MEG", "old");
    test::writeSizedFile(dir / "src/ARCHIVE.MEG", chunk + 1);
    std::vector<std::string> seen;
    copyAndDeliver(
        dir / "src/ARCHIVE.MEG", dir / "ARCHIVE.MEG",
        [&](long long) { seen.push_back(test::readFile(dir / "ARCHIVE.MEG")); }, [] { return false; });
    // Two chunks give two reports, and the old content is still there at the second, when the last
    // byte has already been read.
    EXPECT_EQ(seen, (std::vector<std::string>{"old", "old"}));
    EXPECT_EQ(test::readFile(dir / "ARCHIVE.MEG"), test::readFile(dir / "src/ARCHIVE.MEG"));
}

TEST(FileCopy, CancellationRemovesThePartialAndKeepsTheDestination)
{
    struct Case {
        int cancelAtCheck;
        size_t chunksWritten;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}};
    // The source needs three reads, for two full chunks and one byte. As a check precedes each
    // read, cancelling at check 3 happens with two chunks copied and the last byte outstanding.
    for (const Case& c : cases) {
        TempDir dir;
        test::writeFile(dir / "ARCHIVE.MEG", "old");
        test::writeSizedFile(dir / "src/ARCHIVE.MEG", 2 * chunk + 1);
        CopyRecord record;
        EXPECT_EQ(
            failureText([&] { record = copyRecorded(dir / "src/ARCHIVE.MEG", dir / "ARCHIVE.MEG", c.cancelAtCheck); }),
            "The import was cancelled. What was copied is kept; add the game again to finish.");
        EXPECT_EQ(test::readFile(dir / "ARCHIVE.MEG"), "old");
        EXPECT_EQ(test::sideFilesBelow(dir.path()), std::vector<std::string>{}) << c.cancelAtCheck;
    }
}

TEST(FileCopy, SourceThatCannotBeOpened)
{
    TempDir dir;
    // The text names the file alone, without its folder.
    EXPECT_EQ(failureText([&] { copyRecorded(dir / "src/MUSIC.MEG", dir / "MUSIC.MEG"); }),
              "MUSIC.MEG could not be copied.");
    EXPECT_FALSE(fs::exists(dir / "MUSIC.MEG"));
}

TEST(FileCopy, CarriesNoAttributesOver)
{
    TempDir dir;
    test::writeFile(dir / "src/GAME.INI", "[game]");
    fs::permissions(dir / "src/GAME.INI", fs::perms::owner_read | fs::perms::owner_exec);
    fs::last_write_time(dir / "src/GAME.INI", fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
    // A new file's mode depends on the process's umask, so it is fixed here: 0666 without 022
    // gives the 0644 expected below, unlike the source's 0500. The old mask is put back because it
    // applies to the whole test process.
    const mode_t mask = umask(022);
    copyRecorded(dir / "src/GAME.INI", dir / "GAME.INI");
    umask(mask);
    EXPECT_EQ(fs::status(dir / "GAME.INI").permissions(), static_cast<fs::perms>(0644));
    EXPECT_GT(fs::last_write_time(dir / "GAME.INI"), fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// Which of the file's pages the page cache holds.
std::vector<bool> cachedPages(const fs::path& file)
{
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const auto size = static_cast<size_t>(sizeOf(file));
    // Mapping the file does not read it, so looking at the cache does not fill it. The file must
    // not be empty, as mmap refuses a length of 0.
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    // mincore fills one byte per page and a partly used last page counts too, hence the rounding
    // up; the lowest bit of each byte says whether the page is in memory.
    std::vector<unsigned char> pages((size + 4095) / 4096);
    const bool read = mapped != MAP_FAILED && mincore(mapped, size, pages.data()) == 0;
    munmap(mapped, size);
    close(fd);
    EXPECT_TRUE(read) << file;
    std::vector<bool> cached;
    for (unsigned char page : pages)
        cached.push_back((page & 1) != 0);
    return cached;
}

// Writes the file out and drops it from the page cache, then reads the
// first cachedBytes back in, as the user's own work would have.
void cacheOnly(const fs::path& file, long long cachedBytes)
{
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // Pages not yet written to disk would survive the request to drop them, so the data is flushed
    // first.
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);  // no read-ahead past those bytes
    std::vector<char> buffer(static_cast<size_t>(cachedBytes));
    EXPECT_EQ(pread(fd, buffer.data(), buffer.size(), 0), cachedBytes);
    close(fd);
}

TEST(FileCopy, ALargeCopyDropsOnlyTheSourcePagesItReadIn)
{
    const long long size = 2 * chunk + (4 << 20);  // read-ahead runs from one chunk into the next
    // The file has 20,971,520 bytes, or 5120 pages. The middle case caches 10,489,856 bytes, or
    // 2561 pages, and so ends inside the second chunk, where one read meets both cached and
    // uncached pages.
    for (const long long cachedBytes : {0LL, size / 2 + 4096, size}) {
        TempDir dir;
        test::writeSizedFile(dir / "src/ARCHIVE.MEG", size);
        cacheOnly(dir / "src/ARCHIVE.MEG", 0);
        const auto dropped = cachedPages(dir / "src/ARCHIVE.MEG");
        // On such a file system the cache is the only place the content lives, so its pages cannot
        // be dropped and the test would have nothing to tell apart.
        if (std::find(dropped.begin(), dropped.end(), true) != dropped.end())
            GTEST_SKIP() << "the temporary folder's file system keeps its files in memory";
        cacheOnly(dir / "src/ARCHIVE.MEG", cachedBytes);
        const auto before = cachedPages(dir / "src/ARCHIVE.MEG");
        // Read-ahead or a partial drop would spoil the comparison, so the starting state is
        // confirmed before the copy runs.
        ASSERT_EQ(std::count(before.begin(), before.end(), true), cachedBytes / 4096) << cachedBytes;
        copyRecorded(dir / "src/ARCHIVE.MEG", dir / "ARCHIVE.MEG");
        // Equality covers both directions: pages cached beforehand must survive the copy, and
        // pages that the copy itself brought in must be gone.
        EXPECT_EQ(cachedPages(dir / "src/ARCHIVE.MEG"), before) << cachedBytes;
        EXPECT_EQ(test::readFile(dir / "ARCHIVE.MEG"), test::readFile(dir / "src/ARCHIVE.MEG"));
    }
}

}  // namespace
}  // namespace korv
