// The record of a move under way, and what the next start makes of a move
// that a killed run left at each of its steps.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>

#include "ImportSupport.h"
#include "TestSupport.h"
#include "core/gamedata/GameFilesLock.h"
#include "core/gamedata/GameFolderMove.h"
#include "core/gamedata/GameState.h"
#include "core/gamedata/MoveJournal.h"
#include "core/gamedata/Places.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using namespace test;
using Stage = MoveJournal::Stage;

TEST(MoveJournal, ReadsBackWhatItWrote)
{
    TempDir dir;
    const MoveJournal journal(dir / "Game.move");
    // No file yet reads as no record, not as an error.
    EXPECT_EQ(journal.read(), std::nullopt);
    // A path may hold any byte but NUL.
    const MoveJournal::Entry entry{dir / "old\nplace/Game", dir / "new\tplace", Stage::copied};
    journal.write(entry);
    EXPECT_EQ(journal.read(), std::optional(entry));
    // No second file may stay beside the record once it is written.
    EXPECT_FALSE(fs::exists(dir / "Game.move.new"));
    journal.clear();
    EXPECT_FALSE(fs::exists(dir / "Game.move"));
    // Clearing when there is no record is allowed, so cleaning up needs no check first.
    journal.clear();
}

TEST(MoveJournal, WhatIsNotARecordReadsAsNone)
{
    TempDir dir;
    const MoveJournal journal(dir / "Game.move");
    using namespace std::string_literals;
    // Four fields, each ended by a NUL: a format mark, the stage, the old game folder and the new
    // parent. The s suffix keeps the bytes after the first NUL, where a plain literal would be cut
    // short.
    const std::string record = "korv-move-1\0copied\0/a/Game\0/b\0"s;
    // In turn: nothing, a field too few, the last NUL cut off, a wrong mark, an unknown stage, an
    // empty old folder, two records in a row, and a long run of junk. A record counts only when it
    // is whole, so a torn write cannot send a recovery to a wrong folder.
    for (const std::string& content : {""s, "korv-move-1\0copied\0/a/Game\0"s, record.substr(0, record.size() - 1),
                                       "junk\0copied\0/a\0/b\0"s, "korv-move-1\0moving\0/a\0/b\0"s,
                                       "korv-move-1\0copied\0\0/b\0"s, record + record, std::string(100'000, 'x')}) {
        writeFile(dir / "Game.move", content);
        EXPECT_EQ(journal.read(), std::nullopt) << content.size();
    }
    // The undamaged record is accepted, so the refusals above come from the damage and not from
    // the sample.
    writeFile(dir / "Game.move", record);
    EXPECT_EQ(journal.read(), std::optional(MoveJournal::Entry{"/a/Game", "/b", Stage::copied}));
}

// Remembers what is stored, as the real store does.
class StoredSettings : public SettingsStore {
public:
    std::optional<std::string> string(const std::string& key) const override
    {
        std::lock_guard guard(lock_);
        auto found = values_.find(key);
        // The value is copied while the lock is held, so a later setString cannot change what the
        // caller got.
        return found == values_.end() ? std::nullopt : std::optional(found->second);
    }
    void setString(const std::string& key, const std::string& value) override
    {
        std::lock_guard guard(lock_);
        values_[key] = value;
    }

private:
    // Mutable, so that the const read can lock it as well.
    mutable std::mutex lock_;
    std::map<std::string, std::string> values_;
};

// A move from old/Game to new/Game that a run left at one of its steps.
struct Interrupted {
    // Declared first because the paths below are built from it in the order of declaration.
    TempDir dir;
    fs::path from = dir / "old/Game";
    fs::path parent = dir / "new";
    // Where the copy grows, beside its final place, until it is complete and can be renamed to
    // Game.
    fs::path partial = parent / ".Game.moving";
    std::shared_ptr<StoredSettings> settings = std::make_shared<StoredSettings>();

    Interrupted()
    {
        Places::useSettings(settings);
        // The setting holds the parent of the game folder, here old and not old/Game.
        settings->setString(gameFilesFolderKey, from.parent_path().string());
        fs::create_directories(parent);
    }
    ~Interrupted()
    {
        // The settings and the usual journal outlive a single test, so both are reset here, even
        // after a failed check.
        Places::useSettings(nullptr);
        MoveJournal::usual().clear();
    }
    void journal(Stage stage) const { MoveJournal::usual().write({from, parent, stage}); }
    std::optional<std::string> stored() const { return settings->string(gameFilesFolderKey); }
};

// After each, one complete copy is there and the setting points at it.
TEST(MoveRecovery, FinishesOrUndoesWhatAKilledRunLeft)
{
    struct Case {
        const char* what;
        Stage stage;
        // Changes the folders from "old copy whole, journal written" to what the killed run left.
        std::function<void(const Interrupted&)> leave;
        // While copying, a partial copy is thrown away, even a whole one, since nothing on record
        // says it is whole. Only a finished rename counts as moved at that stage. Once copied is
        // recorded, the move is always carried through.
        bool moved;  // the copy at the destination is the one in use
    } cases[] = {
        {"the journal written, nothing else", Stage::copying, [](const Interrupted&) {}, false},
        {"part of the copy made", Stage::copying,
         [](const Interrupted& run) {
             // Only EM, so that taking this partial copy into use would show up in the check of
             // the installed titles.
             makeCollection(run.partial, {.titles = {"EM"}});
             writeFile(run.parent / ".Game.delivering/0", "side file");
         },
         false},
        {"the whole copy made, not yet recorded", Stage::copying,
         [](const Interrupted& run) { makeCollection(run.partial); }, false},
        {"renamed within its volume", Stage::copying,
         [](const Interrupted& run) { fs::rename(run.from, run.parent / "Game"); }, true},
        {"the copy complete, not yet in place", Stage::copied,
         [](const Interrupted& run) { makeCollection(run.partial); }, true},
        {"the copy in place, the old folder half removed", Stage::copied,
         [](const Interrupted& run) {
             // The old folder can no longer serve, so going back is not possible and the removal
             // has to be finished.
             makeCollection(run.parent / "Game");
             fs::remove_all(run.from / "Data/KORRATHDATA");
             fs::remove(run.from / "Data/CONFIG.MEG");
         },
         true},
        {"the copy in place, the old folder gone", Stage::copied,
         [](const Interrupted& run) {
             makeCollection(run.parent / "Game");
             fs::remove_all(run.from);
         },
         true},
    };
    for (const Case& c : cases) {
        Interrupted run;
        // The old folder must be whole before leave runs, as some cases rename it or remove parts
        // of it.
        makeCollection(run.from);
        run.journal(c.stage);
        c.leave(run);

        finishInterruptedMove();
        const fs::path inUse = c.moved ? run.parent / "Game" : run.from;
        const fs::path other = c.moved ? run.from : run.parent / "Game";
        EXPECT_EQ(run.stored(), (c.moved ? run.parent : run.from.parent_path()).string()) << c.what;
        EXPECT_TRUE(GameState::of(inUse / "Data").anyReady()) << c.what;
        // Both titles must be there: a partial copy with EM alone would pass the check before this
        // one.
        EXPECT_EQ(GameState::of(inUse / "Data").installed, (std::set<std::string>{"EM", "SY"})) << c.what;
        EXPECT_FALSE(fs::exists(other)) << c.what;
        EXPECT_FALSE(fs::exists(run.partial)) << c.what;
        EXPECT_FALSE(fs::exists(run.parent / ".Game.delivering")) << c.what;
        EXPECT_EQ(MoveJournal::usual().read(), std::nullopt) << c.what;
    }
}

// A move touches two folders, so a lock on either the old one or the new one must hold the
// recovery back.
TEST(MoveRecovery, LeavesAMoveAloneWhileAnotherRunHoldsItsLock)
{
    Interrupted run;
    makeCollection(run.from);
    makeCollection(run.partial, {.titles = {"EM"}});
    run.journal(Stage::copying);
    // The lock files come and go beside the folders: the folders themselves stay.
    auto state = [&run] { return std::pair(snapshot(run.from), snapshot(run.partial)); };
    const auto before = state();
    for (const fs::path& locked : {run.from, run.parent / "Game"}) {
        std::optional<GameFilesLock> moving = GameFilesLock::take(locked);
        ASSERT_TRUE(moving);
        finishInterruptedMove();
        // The record has to survive the refusal, or no later start would know of the unfinished
        // move.
        EXPECT_TRUE(MoveJournal::usual().read()) << locked;
        moving.reset();
        EXPECT_EQ(state(), before) << locked;
    }
    // The same call with both locks free now undoes the move, so it was the locks that held it
    // back above.
    finishInterruptedMove();
    EXPECT_FALSE(fs::exists(run.partial));
    EXPECT_EQ(MoveJournal::usual().read(), std::nullopt);
}

// A complete copy waits on a drive that is not plugged in: the next start
// with the drive there finishes the move.
TEST(MoveRecovery, ACompleteCopyOnADriveNotThereWaitsForIt)
{
    Interrupted run;
    makeCollection(run.from);
    run.journal(Stage::copied);
    // Stands in for the missing drive: the folder that should hold the copy is not there.
    fs::remove_all(run.parent);
    finishInterruptedMove();
    // The recovery must not create the folder itself, as that would put an empty one where the
    // drive belongs.
    EXPECT_FALSE(fs::exists(run.parent));
    EXPECT_TRUE(MoveJournal::usual().read());
    // At this stage the old folder would normally be removed, but it is the only copy within reach
    // and has to stay.
    EXPECT_TRUE(fs::exists(run.from / "Data/CONFIG.MEG"));
}

}  // namespace
}  // namespace korv
