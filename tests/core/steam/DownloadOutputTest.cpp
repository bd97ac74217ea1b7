/*
 * Feeds a downloader's console output to a parser and compares the events it sends to a log,
 * written as short texts. Whole lines go in through handle, raw chunks through take, which has to
 * join them into lines first. QR codes, sign-in and progress give events while the output runs;
 * ended then judges the exit status, the cancellation and the lines seen so far, removes the saved
 * sign-in and sends the last event.
 */
#include <gtest/gtest.h>

#include "EventLog.h"
#include "TestSupport.h"
#include "core/steam/DownloadOutput.h"
#include "core/steam/QrImage.h"

namespace korv {
namespace {

using test::blocks;
using test::EventLog;
using test::rows;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Takes the first list by value and appends to that copy, so the cases below can chain rows and
// text lines in one expression.
Lines operator+(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two characters make one module and a module is 8 pixels wide, so 20 characters give an image 80
// pixels wide. Each text row is one module high: 21 rows give 168 pixels.
const std::string row20 = "## ##   ##  ##   #  ";   // 20 characters: 10 modules
// The odd last character adds no module, so the image is still 80 pixels wide.
const std::string row21 = "## ##   ##  ##   #  #";  // 21 characters: 10 modules
const std::string row19 = "## ##   ##  ##   # ";    // 19 characters: no row
const int tallest = int(QrImage::largestSide);
// Filler up to the longest line that is read whole, after text.
std::string longLine(const std::string& text)
{
    // The text must not be longer than longestLine: the subtraction is unsigned and would wrap to
    // a huge count.
    return text + std::string(DownloadOutput::longestLine - text.size(), 'x');
}

struct RuleCase : test::NamedCase {
    Lines lines;
    // The events in order, as the log writes them; an empty list means that the lines must give
    // none.
    Lines expected;
};

class Rules : public testing::TestWithParam<RuleCase> {};

TEST_P(Rules, turnLinesIntoEvents)
{
    EventLog log;
    DownloadOutput output(log.sink());
    for (const std::string& line : GetParam().lines)
        output.handle(line);
    EXPECT_EQ(log.texts(), GetParam().expected);
}

// A code needs at least 21 rows in a row and is shown when a line that is not a row ends it. After
// 20 rows and a text line, one more row does not complete the earlier ones, and a code above the
// tallest size is dropped without spoiling the next. Progress becomes a fraction, so 42.5% gives
// 0.425 and 150% is held at 1, with the last part of the path as its name. A second sign-in line
// gives no second event.
INSTANTIATE_TEST_SUITE_P(
    DownloadOutput, Rules,
    testing::Values(
        RuleCase{{"rowsOf20"}, rows(21, row20) + Lines{"next"}, {"qr 80x168"}},
        RuleCase{{"rowsOf21"}, rows(21, row21) + Lines{""}, {"qr 80x168"}},
        RuleCase{{"rowOf19EndsTheCode"}, rows(21, row20) + Lines{blocks(row19)}, {"qr 80x168"}},
        RuleCase{{"rowOf19AloneIsIgnored"}, {blocks(row19)}, {}},
        RuleCase{{"twentyRowsAreDropped"}, rows(20, row20) + Lines{"text"} + rows(1, row20) + Lines{"text"}, {}},
        RuleCase{{"codeWithoutItsEndLineIsNotShown"}, rows(25, row20), {}},
        RuleCase{{"tallestCode"}, rows(tallest, row20) + Lines{"next"}, {"qr 80x1480"}},
        RuleCase{{"tallerThanAnyCodeIsNone"},
                 rows(tallest + 1, row20) + Lines{"next"} + rows(21, row20) + Lines{"next"},
                 {"qr 80x168"}},
        RuleCase{{"everyCodeGivesOneImage"},
                 rows(21, row20) + Lines{"", "The QR code has changed:"} + rows(22, row21) + Lines{" Done!"},
                 {"qr 80x168", "qr 80x176"}},
        RuleCase{{"codeEndsBeforeTheSignIn"}, rows(21, row20) + Lines{"Success! Logged in"}, {"qr 80x168", "signedIn"}},
        RuleCase{{"bothSignInLinesGiveOneEvent"}, {"Success!", "Got 3 licenses for account!"}, {"signedIn"}},
        RuleCase{{"licenseCount"}, {"Got 12 licenses for account!"}, {"signedIn"}},
        RuleCase{
            {"licenseCountNeedsDigits"}, {"Got licenses", "Got x licenses", " Got 3 licenses", "got 3 licenses"}, {}},
        RuleCase{{"progress"}, {"  42.5% Data/CONFIG.MEG"}, {"progress 0.425 CONFIG.MEG"}},
        RuleCase{{"progressOfTheToolFormat"},
                 {" 05.25% /some/dir/Data/KORRATHDATA/EMBERIS/CD1/TARVEK.MIX"},
                 {"progress 0.0525 TARVEK.MIX"}},
        RuleCase{{"progressAbove100IsComplete"}, {"150% Data/MUSIC.MEG"}, {"progress 1 MUSIC.MEG"}},
        RuleCase{{"progressTrailingSlash"}, {"7% /g/Data/KORRATHDATA/"}, {"progress 0.07 KORRATHDATA"}},
        RuleCase{
            {"progressNeedsSpaceAndPath"}, {"42%", "42%Data/X", "42% ", "4.% Data/X", ".5% Data/X", "x 4% Data/X"}, {}},
        RuleCase{{"notOwnedIsNoEventYet"}, {"App 1 (x) is not available from this account."}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChunkCase : test::NamedCase {
    // Pieces as they might arrive from a pipe; they may end within a line or within a character.
    std::vector<std::string> chunks;
    Lines expected;
};

class LineAssembly : public testing::TestWithParam<ChunkCase> {};

TEST_P(LineAssembly, handlesEachCompleteLine)
{
    EventLog log;
    DownloadOutput output(log.sink());
    for (const std::string& chunk : GetParam().chunks)
        output.take(chunk);
    EXPECT_EQ(log.texts(), GetParam().expected);
}

// A line of exactly longestLine bytes still waits for its line feed; one byte more cuts it there,
// and the cut piece is handled as a line of its own. The rest starts a new line, which is why "Got
// 3 licenses" right after a full piece is recognized. In the last case " 10% Data/A.MEG" takes 15
// of the bytes, so the reported name carries longestLine - 15 filler characters.
INSTANTIATE_TEST_SUITE_P(
    DownloadOutput, LineAssembly,
    testing::Values(
        ChunkCase{{"lineAcrossChunks"}, {"Got 3 lic", "enses\n"}, {"signedIn"}},
        ChunkCase{{"lineWithoutLineFeedWaits"}, {"Got 3 licenses"}, {}},
        ChunkCase{{"severalLinesInOneChunk"},
                  {" 10% Data/A.MEG\n 20% Data/B.MEG\n 30"},
                  {"progress 0.1 A.MEG", "progress 0.2 B.MEG"}},
        ChunkCase{{"carriageReturnsTrimmed"}, {" 42.5% Data/CONFIG.MEG\r\n"}, {"progress 0.425 CONFIG.MEG"}},
        ChunkCase{{"carriageReturnsBeforeTheText"}, {"\r\rGot 3 licenses\r\r\n"}, {"signedIn"}},
        ChunkCase{{"characterSplitAcrossChunks"}, {" 10% Data/CAF\xC3", "\x89.MEG\n"}, {"progress 0.1 CAF\u00C9.MEG"}},
        ChunkCase{{"invalidByteReplaced"},
                  {" 10% Data/A\xFF"
                   "B.MEG\n"},
                  {"progress 0.1 A\uFFFDB.MEG"}},
        ChunkCase{{"emptyChunks"}, {"", "Success!", "", "\n", ""}, {"signedIn"}},
        ChunkCase{{"longestLineWaitsForItsEnd"}, {longLine("Got 3 licenses")}, {}},
        ChunkCase{
            {"longestLineIsReadWhole"}, {longLine(" 10% Data/") + "\n"}, {"progress 0.1 " + longLine("").substr(10)}},
        ChunkCase{{"longerLineIsCutAndRead"}, {longLine("Got 3 licenses"), "y"}, {"signedIn"}},
        ChunkCase{{"restAfterTheCutIsALine"}, {longLine("") + "Got 3 licenses", "\n"}, {"signedIn"}},
        ChunkCase{
            {"everyCutIsALine"},
            {longLine("Unable to connect") + longLine(" 10% Data/A.MEG") + "Got 3 licenses" + std::string(70'000, 'x')},
            {"progress 0.1 A.MEG" + std::string(DownloadOutput::longestLine - 15, 'x'), "signedIn"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A QR row whose blocks arrive split across chunks still counts as a row.
TEST(LineAssemblyQr, rowsSplitInsideABlock)
{
    // Cutting inside a character of several bytes shows that chunks are joined before their text
    // is decoded; decoding each chunk alone would spoil the row.
    EventLog log;
    DownloadOutput output(log.sink());
    std::string row = blocks(row20) + "\n";
    for (int i = 0; i < 21; ++i) {
        output.take(row.substr(0, 4));  // ends inside the first "█"
        output.take(row.substr(4));
    }
    // The empty line ends the code; without it the 21 rows would give no event.
    output.take("\n");
    EXPECT_EQ(log.texts(), Lines{"qr 80x168"});
}

struct EndCase : test::NamedCase {
    Lines lines;
    int status;
    // Whether the user stopped the run, which outweighs what the lines and the exit status say.
    bool cancelled;
    std::string expected;  // the last event
    // The work folder goes only after a finished run; after a failure or a stop it stays, as the
    // messages promise that the download is kept.
    bool workFolderStays;
};

// Starts with a space because it is appended to a complete sentence or to a quoted failure line.
const std::string kept = " What was downloaded is kept: sign in again to finish.";
const std::string notOwnedText =
    "failed This Steam account does not own the Korrath Lumivar Collection, so Steam will not give out its files. "
    "Buy it on Steam (or use your Halvard app copy: add its folder instead). A copy shared through Steam Family "
    "can't be downloaded this way.";
const std::string stoppedByUser = "failed The Steam download was stopped." + kept;
const std::string stopped = "failed The Steam download stopped." + kept;
const std::string notAvailable = "App 2229830 (x) is not available from this account.";
const std::string total = "Total downloaded: 17 bytes (17 bytes uncompressed) from 1 depots";

class Endings : public testing::TestWithParam<EndCase> {};

TEST_P(Endings, judgeTheRun)
{
    test::TempDir root;
    // A leftover partial file makes the work folder non-empty, so its removal has to reach
    // everything below it.
    test::writeFile(root / "Game/.DepotDownloader/staging/part");
    EventLog log;
    DownloadOutput output(log.sink());
    for (const std::string& line : GetParam().lines)
        output.handle(line);
    // No IsolatedStorage folder is created here, so the expected texts carry no note about a
    // sign-in that stayed.
    output.ended(GetParam().status, GetParam().cancelled,
                 {root / "Game", root / "IsolatedStorage", std::chrono::system_clock::now()});
    ASSERT_FALSE(log.texts().empty());
    EXPECT_EQ(log.texts().back(), GetParam().expected);
    EXPECT_EQ(std::filesystem::exists(root / "Game/.DepotDownloader"), GetParam().workFolderStays);
}

// The endings are judged in order: a stop by the user comes first, then an account that does not
// own the game, even with a total line and exit status 0. Success needs both the total line and
// status 0, and then earlier failure lines do not matter. Otherwise the run stopped, and the
// message quotes the last failure line: of "Could not connect to Steam", "Unable to login to
// Steam3: TryAnotherCM" and "Retrying" that is the second, since the third is none.
INSTANTIATE_TEST_SUITE_P(
    DownloadOutput, Endings,
    testing::Values(
        EndCase{{"finished"}, {total}, 0, false, "finished", false},
        EndCase{{"failureLineThenACleanFinish"},
                {"System.Net.Http.HttpRequestException: An error occurred while sending the request.", total},
                0,
                false,
                "finished",
                false},
        EndCase{{"notOwned"}, {notAvailable}, 1, false, notOwnedText, true},
        EndCase{{"notOwnedComesFirst"}, {notAvailable, total}, 0, false, notOwnedText, true},
        EndCase{{"notOwnedButStopped"}, {notAvailable}, 1, true, stoppedByUser, true},
        EndCase{{"stoppedAfterTheTotal"}, {total}, 0, true, stoppedByUser, true},
        EndCase{
            {"stoppedByUserAfterAFailureLine"}, {"Unable to login to Steam3: Timeout"}, -1, true, stoppedByUser, true},
        EndCase{{"exitZeroWithoutTotal"}, {}, 0, false, stopped, true},
        EndCase{{"totalWithFailedExit"}, {total}, 1, false, stopped, true},
        EndCase{{"stoppedWithTheLastFailureLine"},
                {"Could not connect to Steam", "Unable to login to Steam3: TryAnotherCM", "Retrying"},
                1,
                false,
                "failed The Steam download stopped: Unable to login to Steam3: TryAnotherCM" + kept,
                true},
        EndCase{{"failureLineKinds"},
                {"Failed to authenticate with Steam"},
                1,
                false,
                "failed The Steam download stopped: Failed to authenticate with Steam" + kept,
                true},
        EndCase{{"exceptionLine"},
                {"System.IO.IOException: disk full"},
                1,
                false,
                "failed The Steam download stopped: System.IO.IOException: disk full" + kept,
                true},
        EndCase{{"progressPathWithErrorIsNoFailure"}, {" 10.00% /g/Data/ErrorLog.MEG"}, 1, false, stopped, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DownloadOutputEnd, forgetsTheSignInFirst)
{
    test::TempDir root;
    test::writeFile(root / "IsolatedStorage/a/b/account.config", "x");
    EventLog log;
    DownloadOutput output(log.sink());
    output.handle(total);
    // The Game folder was never created, and the run must still count as finished.
    output.ended(0, false, {root / "Game", root / "IsolatedStorage", std::chrono::system_clock::now()});
    EXPECT_FALSE(std::filesystem::exists(root / "IsolatedStorage"));
    // Comparing the whole list shows that a successful removal of the sign-in sends no event or
    // note of its own.
    EXPECT_EQ(log.texts(), Lines{"finished"});
}

// A sign-in that could not be forgotten is told with the outcome, whatever it is.
TEST(DownloadOutputEnd, aSignInThatStaysIsTold)
{
    test::TempDir root;
    const fs::path storage = root / "IsolatedStorage";
    test::writeFile(storage / "a/account.config", "x");
    // Deleting a file needs write permission on its folder. Mode 0555 still lets the folder be
    // listed and entered, so account.config is found but cannot be removed.
    fs::permissions(storage / "a", fs::perms(0555));
    const std::string note =
        "Your Steam sign-in may still be saved on this computer: " + (storage / "a/account.config").string() +
        ": Permission denied.";
    for (bool completed : {true, false}) {
        // Permission bits do not hold back root, so the refusal can only be seen when this block
        // runs without such rights.
        std::string last = test::unprivileged(storage, [&] {
            EventLog log;
            DownloadOutput output(log.sink());
            if (completed)
                output.handle(total);
            output.ended(0, false, {root / "Game", storage, std::chrono::system_clock::now()});
            return log.texts().back();
        });
        // Without the total line, exit status 0 counts as stopped, so the two rounds cover both a
        // success and a failure carrying the same note.
        EXPECT_EQ(last, (completed ? "finished " : stopped + " ") + note);
    }
    // Gives back write permission, without which account.config could not be deleted along with
    // the test folder.
    fs::permissions(storage / "a", fs::perms::owner_all);
}

}  // namespace
}  // namespace korv
