// Where the game files are kept: choosing a folder, moving them there,
// removing them, and showing folders in the file manager.
#include "ImportSupport.h"
#include "ModelRig.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/gamedata/GameFilesLock.h"
#include "core/gamedata/Places.h"

using namespace korv;
using namespace korv::test;

namespace {

// Compared field by field with what the model passes to the dialog, so texts and flags must match
// exactly.
const FolderDialogOptions gameFolderDialog{
    .message = "Choose where to keep the game's files (about 16 GB for both games). They go in a folder called "
               "Game there.",
    .confirmTitle = "Use This Folder",
    .canCreateFolders = true};

Message info(const std::string& text) { return {Message::Kind::Info, QString::fromStdString(text)}; }

// Holds the folder chosen, not the Game folder inside it: choosing /a stores /a and the files go
// in /a/Game. nullopt means that no choice was stored.
std::optional<std::string> storedFolder(const ModelRig& rig) { return rig.settings->string(gameFilesFolderKey); }

// Marks a file as one that nobody, root included, may remove; false when
// the file system or the process's rights do not allow it.
bool setImmutable(const std::filesystem::path& file, bool immutable)
{
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    // The present flags are read first, so that the one bit can be changed and the file's other
    // attributes kept. If opening or reading fails, done is false and nothing is written back.
    bool done = descriptor >= 0 && ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    if (descriptor >= 0)
        ::close(descriptor);
    return done;
}

// Whether this process has a mount namespace of its own, where the tests may
// mount what they need; main() makes it while the process has one thread.
bool privateMounts = false;

// A tmpfs, or a bind mount of source, at target while it lives.
class TestMount {
public:
    explicit TestMount(const std::filesystem::path& target, const std::filesystem::path& source = {}) : target_(target)
    {
        // The mount point is created when missing and stays behind after the unmount. A failed
        // mount does not throw: callers have to ask mounted() before relying on it.
        std::filesystem::create_directories(target);
        mounted_ = source.empty() ? ::mount("korv-test", target.c_str(), "tmpfs", 0, "size=16m") == 0
                                  : ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~TestMount()
    {
        // Unmounts only what this object mounted. MNT_DETACH takes the mount out of the tree even
        // while something still has a file open there.
        if (mounted_)
            ::umount2(target_.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same target a second time.
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;
    bool mounted() const { return mounted_; }

private:
    std::filesystem::path target_;
    bool mounted_ = false;
};

Message error(const QString& text) { return {Message::Kind::Error, text}; }

// The prefix belongs to refusals with game files to move. Without any, the model gives the bare
// reason, as aGameFolderAlreadyThereIsTakenOnlyWhenItHoldsNothingElse() shows.
QString notMoved(const std::string& reason)
{
    return QString::fromStdString("The game files were not moved: " + reason);
}

}  // namespace

class GameLocationTest : public QObject {
    Q_OBJECT

private slots:
    void asksWithTheDialogSettings();
    void theSameFolderChangesNothing_data();
    void theSameFolderChangesNothing();
    void withoutGameFilesTheFolderIsStoredAtOnce();
    void movesOnTheSameVolume();
    void movesAcrossVolumes();
    void aFailedCopyAcrossVolumesLeavesNothingBehind();
    void aLeftoverOfTheOldFolderDoesNotUndoACompleteCopy();
    void refusesAFolderThatHoldsGame();
    void anAnswerThatComesWhileBusyChangesNothing();
    void cancellingDuringAMoveOnlyChangesTheBusyLine();
    void refusesIdleOnlyActionsWhileMoving();
    void removalKeepsSavedGames();
    void removalWithNothingThereStillReports();
    void anotherRunChangingTheGameFilesRefusesEveryChange_data();
    void anotherRunChangingTheGameFilesRefusesEveryChange();
    void revealCreatesTheFolderAndShowsIt();
    void refusedDestinationsTouchNothing_data();
    void refusedDestinationsTouchNothing();
    void aMoveAcrossVolumesShowsItsFraction();
    void theMoveStoresTheNewPlaceWhateverTheWindowDoes();
    void aGameFolderAlreadyThereIsTakenOnlyWhenItHoldsNothingElse_data();
    void aGameFolderAlreadyThereIsTakenOnlyWhenItHoldsNothingElse();
    void aRemovalThatLeavesAFileSaysWhichAndWhy();
    void theRemovalNeverLeavesTheVolumeOfGame_data();
    void theRemovalNeverLeavesTheVolumeOfGame();
    void revealSaysWhenNothingShowsTheFolder();

private:
    void moveTo(const std::filesystem::path& parent);
};

void GameLocationTest::asksWithTheDialogSettings()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    ChangeRecorder recorder(*rig.model);
    rig.model->chooseGameFolder();
    QCOMPARE(rig.dialog->asked, QList{gameFolderDialog});
    // The dialog was given no answer here, so asking alone must leave the model unchanged.
    QCOMPARE(recorder.emitted(), QStringList());
}

void GameLocationTest::theSameFolderChangesNothing_data()
{
    // Each spelling is added to the support folder's path and still means that same folder, so
    // comparing the paths as plain text would take three of the four rows for a new place.
    QTest::addColumn<QString>("spelling");
    QTest::newRow("as it is") << "";
    QTest::newRow("with a dot") << "/.";
    QTest::newRow("with a dot-dot") << "/Saves/..";
    QTest::newRow("with a trailing slash") << "/";
}

void GameLocationTest::theSameFolderChangesNothing()
{
    QFETCH(QString, spelling);
    ModelRig rig;
    QVERIFY(rig.installGame());
    rig.dialog->answer = QUrl::fromLocalFile(QString::fromStdString(Places::support().string()) + spelling);
    ChangeRecorder recorder(*rig.model);
    rig.model->chooseGameFolder();
    // Background work is given time to finish first, or a change it caused would come after the
    // check and be missed.
    QVERIFY(rig.settle());
    QCOMPARE(recorder.emitted(), QStringList());
    // The default place is not written to the settings either, so it still counts as not chosen.
    QCOMPARE(storedFolder(rig), std::nullopt);
}

void GameLocationTest::withoutGameFilesTheFolderIsStoredAtOnce()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    TempDir parent;
    rig.dialog->answer = fileUrl(parent.path());
    rig.model->chooseGameFolder();
    // Checked right after the call, without a wait: with nothing to move there is no job and no
    // busy line.
    QCOMPARE(rig.model->message(), std::optional(info("Game files will go in " + (parent / "Game").string() + ".")));
    QVERIFY(!rig.model->status());
    QCOMPARE(storedFolder(rig), std::optional(parent.path().string()));
    QCOMPARE(Places::gameFolder(), parent / "Game");
    // Made after the choice, so it counts the signals of the refreshes alone.
    QSignalSpy moved(rig.model.get(), &AppModel::gameFilesFolderChanged);
    QVERIFY(rig.refreshed());
    // The menu and the sheet are told of the new place once, with the refresh.
    QCOMPARE(moved.count(), 1);
    // Read by property name, the way QML reads them, so the names are tested along with the
    // values.
    QCOMPARE(rig.model->property("gameFilesFolder").toUrl(), fileUrl(parent / "Game"));
    QCOMPARE(rig.model->property("gameFilesPath").toString(), QString::fromStdString((parent / "Game").string()));
    makeCollection(parent / "Game");
    rig.model->refresh();
    QVERIFY(rig.refreshed());
    QVERIFY(rig.model->state().anyReady());
    // Still 1: the second refresh finds game files but the place has not changed since the first.
    QCOMPARE(moved.count(), 1);
}

// The whole course of a successful move, used for one volume and for two. The parent has to be
// empty at the start, because its entries are counted at the end.
void GameLocationTest::moveTo(const std::filesystem::path& parent)
{
    ModelRig rig;
    QVERIFY(rig.installGame());
    // Taken before the move, since Places::gameFolder() follows the setting and names the new
    // place afterwards.
    const auto old = Places::gameFolder();
    rig.dialog->answer = fileUrl(parent);
    rig.model->chooseGameFolder();
    QCOMPARE(rig.model->status(), std::optional<QString>("Moving the game files…"));
    QVERIFY(!rig.model->progress());
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message(),
             std::optional(info("The game files are now in " + (parent / "Game").string() + ".")));
    QVERIFY(!rig.model->status());
    QCOMPARE(storedFolder(rig), std::optional(parent.string()));
    QVERIFY(!std::filesystem::exists(old));
    QCOMPARE(readFile(parent / "Game/Data/CONFIG.MEG"), std::string("CONFIG.MEG"));
    // Exactly one entry, the Game folder: a partial copy or a lock file left beside it would make
    // two.
    QCOMPARE(std::distance(std::filesystem::directory_iterator(parent), {}), 1);  // no leftovers beside
    QVERIFY(rig.refreshed());
    QVERIFY(rig.model->state().anyReady());
}

void GameLocationTest::movesOnTheSameVolume()
{
    TempDir parent;
    moveTo(parent.path());
}

void GameLocationTest::movesAcrossVolumes()
{
    OtherVolumeFolder otherVolume;
    const auto& parent = otherVolume.path();
    // The path is empty when the machine offers no second volume, and the test is skipped instead
    // of failing.
    if (!parent)
        QSKIP("no second volume to move to");
    moveTo(*parent);
}

// A named pipe cannot be copied: the copy stops part-way.
void GameLocationTest::aFailedCopyAcrossVolumesLeavesNothingBehind()
{
    OtherVolumeFolder otherVolume;
    const auto& parent = otherVolume.path();
    if (!parent)
        QSKIP("no second volume to move to");
    ModelRig rig;
    QVERIFY(rig.installGame());
    // The pipe sits among the game files, so the move meets it while copying the Data folder.
    QCOMPARE(::mkfifo((Places::gameData() / "ZZ-PIPE").c_str(), 0600), 0);
    rig.dialog->answer = fileUrl(*parent);
    rig.model->chooseGameFolder();
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message()->kind, Message::Kind::Error);
    // Only the beginning is compared, as the rest depends on how the copy fails.
    QVERIFY2(rig.model->message()->text.startsWith("The game files were not moved: "),
             qPrintable(rig.model->message()->text));
    // Nothing may remain at the destination, neither the files copied so far nor an empty Game
    // folder.
    QCOMPARE(std::distance(std::filesystem::directory_iterator(*parent), {}), 0);
    QVERIFY(std::filesystem::exists(Places::gameData() / "CONFIG.MEG"));
    QCOMPARE(storedFolder(rig), std::nullopt);
}

// Once the copy on the other volume is complete, a part of the old folder
// that cannot be removed must not cost the copy.
void GameLocationTest::aLeftoverOfTheOldFolderDoesNotUndoACompleteCopy()
{
    OtherVolumeFolder otherVolume;
    const auto& parent = otherVolume.path();
    if (!parent)
        QSKIP("no second volume to move to");
    ModelRig rig;
    QVERIFY(rig.installGame());
    // An immutable file can be read and so copied, but not removed: the copy completes and only
    // the clearing of the old folder fails.
    const auto stuck = Places::gameData() / "MUSIC.MEG";
    if (!setImmutable(stuck, true))
        QSKIP("files cannot be made immutable here");
    rig.dialog->answer = fileUrl(*parent);
    rig.model->chooseGameFolder();
    // The result is kept and the flag cleared before anything is verified. QVERIFY returns from
    // the test on failure, which would leave a file that the cleanup of the temporary folder
    // cannot remove.
    const bool answered = rig.waitForMessage();
    setImmutable(stuck, false);
    QVERIFY(answered);
    QCOMPARE(rig.model->message(),
             std::optional(info("The game files are now in " + (*parent / "Game").string() + ".")));
    QCOMPARE(storedFolder(rig), std::optional(parent->string()));
    QVERIFY(rig.refreshed());
    QVERIFY(rig.model->state().anyReady());
    // The model has to describe the new folder, not the leftover in the old one.
    QCOMPARE(GameState::of(*parent / "Game/Data"), rig.model->state());
}

void GameLocationTest::refusesAFolderThatHoldsGame()
{
    ModelRig rig;
    QVERIFY(rig.installGame());
    TempDir parent;
    writeFile(parent / "Game/theirs.txt", "keep");
    rig.dialog->answer = fileUrl(parent.path());
    // A refusal changes nothing on disk, so it should cause no refresh either. The count is read
    // after settling, when a late one would have arrived.
    QSignalSpy refreshes(rig.model.get(), &AppModel::refreshed);
    rig.model->chooseGameFolder();
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message(),
             std::optional(Message{Message::Kind::Error,
                                   QString::fromStdString("The game files were not moved: There is already a folder "
                                                          "called Game in " +
                                                          parent.path().string() + ".")}));
    QVERIFY(!rig.model->status());
    QCOMPARE(storedFolder(rig), std::nullopt);
    QVERIFY(std::filesystem::exists(Places::gameData() / "CONFIG.MEG"));
    QCOMPARE(readFile(parent / "Game/theirs.txt"), std::string("keep"));
    // The user's folder is not merged with the game files: nothing of theirs is replaced and
    // nothing is added.
    QVERIFY(!std::filesystem::exists(parent / "Game/Data"));
    QVERIFY(rig.settle());
    QCOMPARE(refreshes.count(), 0);
}

// The model became busy while the dialog was open: its answer is refused
// when it arrives, as the choice would have been.
void GameLocationTest::anAnswerThatComesWhileBusyChangesNothing()
{
    ModelRig rig;
    QVERIFY(rig.installGame());
    TempDir parent;
    TempDir copy;
    makeCollection(copy.path());
    // The dialog keeps its answer until reply() is called, which leaves room to start an import in
    // between.
    rig.dialog->holding = true;
    rig.dialog->answer = fileUrl(parent.path());
    rig.model->chooseGameFolder();
    rig.model->add({fileUrl(copy.path())});
    // Made after the import has started, so that the import's own changes are not recorded and the
    // list shows what the late answer does.
    ChangeRecorder recorder(*rig.model);
    QVERIFY(rig.dialog->reply());
    QCOMPARE(recorder.emitted(), QStringList());
    // This message is the import's. Waiting for it shows that the refused answer was not kept and
    // carried out once the model was free.
    QVERIFY(rig.waitForMessage());
    QVERIFY(rig.settle());
    QCOMPARE(storedFolder(rig), std::nullopt);
    QVERIFY(!std::filesystem::exists(parent / "Game"));
    QVERIFY(std::filesystem::exists(Places::gameData() / "CONFIG.MEG"));
}

void GameLocationTest::cancellingDuringAMoveOnlyChangesTheBusyLine()
{
    ModelRig rig;
    QVERIFY(rig.installGame());
    TempDir parent;
    rig.dialog->answer = fileUrl(parent.path());
    rig.model->chooseGameFolder();
    // A move is not stopped half-way: the request changes the busy line, the files still arrive,
    // and the message is that of an ordinary move.
    rig.model->cancelImport();
    QCOMPARE(rig.model->status(), std::optional<QString>("Cancelling…"));
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message(),
             std::optional(info("The game files are now in " + (parent / "Game").string() + ".")));
    QVERIFY(!rig.model->status());
}

void GameLocationTest::refusesIdleOnlyActionsWhileMoving()
{
    ModelRig rig;
    QVERIFY(rig.installGame());
    TempDir parent;
    rig.dialog->answer = fileUrl(parent.path());
    rig.model->chooseGameFolder();
    QCOMPARE(rig.tryIdleOnlyActions(fileUrl(parent.path())), QStringList());
    // The one dialog is the one that started this move: none of the refused actions may open
    // another.
    QCOMPARE(rig.dialog->asked.size(), 1);
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message()->kind, Message::Kind::Info);
    QVERIFY(std::filesystem::exists(parent / "Game/Data/CONFIG.MEG"));
}

void GameLocationTest::removalKeepsSavedGames()
{
    ModelRig rig;
    QVERIFY(rig.installGame());
    // Saved games lie in the support folder too, so the removal has to tell them from the game
    // files.
    writeFile(AppModel::saves() / "Sylvane/slot1.sav", "mine");
    rig.model->removeGameData();
    QCOMPARE(rig.model->status(), std::optional<QString>("Removing the game files…"));
    QVERIFY(rig.waitForMessage());
    QVERIFY(!rig.model->status());
    QCOMPARE(rig.model->message(), std::optional(info("The copied game files were removed. Saved games were kept.")));
    // The Game folder itself is gone, not just its Data folder.
    QVERIFY(!std::filesystem::exists(Places::gameFolder()));
    QCOMPARE(readFile(AppModel::saves() / "Sylvane/slot1.sav"), std::string("mine"));
    QVERIFY(rig.refreshed());
    QCOMPARE(rig.model->state(), GameState::of(Places::gameData()));
    // Stricter than anyReady(): not even a part of a game may be found.
    QVERIFY(!rig.model->state().any);
}

void GameLocationTest::removalWithNothingThereStillReports()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    rig.model->removeGameData();
    QVERIFY(rig.waitForMessage());
    // Removing what is not there is no error: the same text comes as after a real removal.
    QCOMPARE(rig.model->message(), std::optional(info("The copied game files were removed. Saved games were kept.")));
    QVERIFY(rig.refreshed());
}

void GameLocationTest::anotherRunChangingTheGameFilesRefusesEveryChange_data()
{
    QTest::addColumn<QString>("action");
    // The label of each row is also its value, which the test uses to choose the action.
    for (const char* action : {"import", "move", "removal", "Steam download"})
        QTest::newRow(action) << QString(action);
}

// Another process's import, move, removal or download holds the lock: the
// window's own change of each kind is refused in the banner.
void GameLocationTest::anotherRunChangingTheGameFilesRefusesEveryChange()
{
    QFETCH(QString, action);
    ModelRig rig;
    QVERIFY(rig.installGame());
    TempDir parent;
    const auto before = snapshot(Places::gameFolder());
    // Taken inside this process but in place of another run: the model finds the game files locked
    // until otherRun is reset.
    std::optional<GameFilesLock> otherRun = GameFilesLock::take();
    QVERIFY(otherRun);

    rig.dialog->answer = fileUrl(parent.path());
    TempDir copy;
    if (action == "import") {
        makeCollection(copy.path());
        // Gives the import something to add, so that the lock is what stops it and not a lack of
        // work.
        writeFile(copy / "Data/KORRATHDATA/EMBERIS/CD1/NEWMAP.MIX", "a file the game files lack");
        rig.model->add({fileUrl(copy.path())});
        QVERIFY(rig.settle());
    } else if (action == "move")
        rig.model->chooseGameFolder();
    else if (action == "removal")
        rig.model->removeGameData();
    else
        rig.model->startSteam();
    const QString busy = QString::fromStdString(GameFilesLock::busyText());
    // The refusal may reach the model after the job that found the lock taken.
    QTRY_COMPARE_WITH_TIMEOUT(rig.model->message(), std::optional(Message{Message::Kind::Error, busy}), 10000);
    QVERIFY(!rig.model->status());
    QVERIFY(!rig.model->steamRunning());
    // The download has a sheet with its own step and error, which must tell the same as the
    // banner.
    if (action == "Steam download") {
        QCOMPARE(rig.model->steamStep(), AppModel::SteamStep::Failed);
        QCOMPARE(rig.model->steamError(), busy);
    }
    // Compared with the state before the lock was taken: a refused change may not have begun.
    QCOMPARE(snapshot(Places::gameFolder()), before);
    QVERIFY(!std::filesystem::exists(parent / "Game"));
    QVERIFY(!storedFolder(rig));

    // With the lock free the same model can change the files again, so a refusal leaves nothing
    // held or busy.
    otherRun.reset();
    rig.model->removeGameData();
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message(), std::optional(info("The copied game files were removed. Saved games were kept.")));
}

void GameLocationTest::revealCreatesTheFolderAndShowsIt()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    const QUrl folder = rig.model->gameFilesFolder();
    ChangeRecorder recorder(*rig.model);
    rig.model->reveal(folder);
    // No game files were installed here, so it is the call to reveal that makes the folder.
    QVERIFY(std::filesystem::is_directory(Places::gameFolder()));
    // One request with one folder: not repeated, and not split into several.
    QCOMPARE(rig.fileManager->shown, QList<QList<QUrl>>{{folder}});
    QCOMPARE(recorder.emitted(), QStringList());
}

// Where a destination is refused: the game files, the setting and the
// destination stay as they were.
void GameLocationTest::refusedDestinationsTouchNothing_data()
{
    QTest::addColumn<QString>("where");
    for (const char* where : {"inside its Data folder", "a volume mounted inside it", "a link inside it",
                              "a volume without room", "a folder that holds Game"})
        QTest::newRow(where) << QString(where);
}

// Each row prepares one destination and the exact reason expected. The checks after that are
// shared, so a new row needs only its own branch.
void GameLocationTest::refusedDestinationsTouchNothing()
{
    QFETCH(QString, where);
    ModelRig rig;
    QVERIFY(rig.installGame());
    const std::filesystem::path game = Places::gameFolder();
    TempDir elsewhere;
    // Filled in the two rows that mount something. It is declared after the rig and the temporary
    // folder and so destroyed before them: the volume is unmounted before the folders around it
    // are removed.
    std::optional<TestMount> volume;
    std::filesystem::path parent;
    std::string reason;
    const std::string inside =
        " is inside the folder that holds the game files now (" + game.string() + "). Choose a folder outside it.";
    // Matches both rows that need a mount, "a volume mounted inside it" and "a volume without
    // room".
    if (where.startsWith("a volume") && !privateMounts)
        QSKIP("mounting a volume needs root");
    if (where == "inside its Data folder") {
        parent = game / "Data";
        reason = parent.string() + inside;
    } else if (where == "a volume mounted inside it") {
        // Another volume, yet inside the Game folder by its path. Comparing volumes alone would
        // let it through.
        parent = game / "drive";
        volume.emplace(parent);
        reason = parent.string() + inside;
    } else if (where == "a link inside it") {
        // The link points outside, but it is itself part of the folder to be moved. The reason
        // quotes the path as chosen, not the link's target.
        parent = game / "elsewhere";
        std::filesystem::create_directory_symlink(elsewhere.path(), parent);
        reason = parent.string() + inside;
    } else if (where == "a volume without room") {
        // The volume of 16 MB is 0.016 GB, shown as 0.0. The need also rounds to 0.0, so the text
        // reads oddly with such small test files but is right.
        parent = elsewhere / "small";
        volume.emplace(parent);
        reason = "There is not enough room: 0.0 GB is needed and 0.0 GB is free. Free some space, or choose another "
                 "drive.";
    } else {
        parent = elsewhere.path();
        writeFile(parent / "Game/theirs.txt", "keep");
        reason = "There is already a folder called Game in " + parent.string() + ".";
    }
    QVERIFY(!volume || volume->mounted());
    // Taken after the preparation, since some rows put a mount point or a link inside the Game
    // folder.
    const auto before = snapshot(game);
    // The destination's lock comes and goes beside it: nothing else is there after.
    auto entries = [&elsewhere] {
        // A set, because a directory iterator promises no order and two listings of the same
        // folder could differ.
        std::set<std::filesystem::path> found(std::filesystem::recursive_directory_iterator(elsewhere.path()), {});
        return found;
    };
    const auto destinationBefore = entries();
    rig.dialog->answer = fileUrl(parent);
    rig.model->chooseGameFolder();
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message(), std::optional(error(notMoved(reason))));
    QVERIFY(!rig.model->status());
    QCOMPARE(storedFolder(rig), std::nullopt);
    QCOMPARE(snapshot(game), before);
    QCOMPARE(entries(), destinationBefore);
}

// Across volumes the busy line shows the copied fraction, as an import does.
void GameLocationTest::aMoveAcrossVolumesShowsItsFraction()
{
    OtherVolumeFolder otherVolume;
    const auto& parent = otherVolume.path();
    if (!parent)
        QSKIP("no second volume to move to");
    ModelRig rig;
    QVERIFY(rig.installGame());
    std::vector<double> fractions;
    QStringList lines;
    QObject::connect(rig.model.get(), &AppModel::progressChanged, [&] {
        // The signal also comes when the progress is cleared at the end. That one has no fraction
        // and is left out.
        if (rig.model->progress()) {
            fractions.push_back(*rig.model->progress());
            lines << rig.model->status().value_or("(none)");
        }
    });
    rig.dialog->answer = fileUrl(*parent);
    rig.model->chooseGameFolder();
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message()->kind, Message::Kind::Info);
    QVERIFY(fractions.size() > 1);
    // The fraction may stand still but never go back, and the last one reported is exactly 1.0,
    // not merely close.
    QVERIFY(std::is_sorted(fractions.begin(), fractions.end()));
    QVERIFY(fractions.front() > 0);
    QCOMPARE(fractions.back(), 1.0);
    // One busy line was noted for each fraction. With three fractions the expected list is the
    // same text three times.
    QCOMPARE(lines, QStringList(qsizetype(fractions.size()), "Moving the game files…"));
    QVERIFY(!rig.model->progress());
}

// The window goes while the move runs (a quit): the move's end still
// stores the new place, since it has removed the old folder.
void GameLocationTest::theMoveStoresTheNewPlaceWhateverTheWindowDoes()
{
    ModelRig rig;
    QVERIFY(rig.installGame());
    TempDir parent;
    const auto old = Places::gameFolder();
    rig.dialog->answer = fileUrl(parent.path());
    rig.model->chooseGameFolder();
    // Destroys the model while the move has just begun. The settings and the background jobs
    // belong to the rig and live on, so the job can still finish and store its result.
    rig.model.reset();
    QVERIFY(rig.background->drain(std::chrono::minutes(1)));
    QCOMPARE(storedFolder(rig), std::optional(parent.path().string()));
    QVERIFY(!std::filesystem::exists(old));
    // Places now leads to the new folder, and the game found there is complete. Had the setting
    // been lost, the files would be where nothing looks for them.
    QVERIFY(GameState::of(Places::gameData()).anyReady());
    QCOMPARE(Places::gameFolder(), parent / "Game");
}

void GameLocationTest::aGameFolderAlreadyThereIsTakenOnlyWhenItHoldsNothingElse_data()
{
    // Only an empty folder or one with nothing but the program's own files is taken. One foreign
    // file or folder is enough for a refusal, however deep it lies.
    QTest::addColumn<QString>("holding");
    QTest::addColumn<bool>("taken");
    QTest::newRow("nothing") << "nothing" << true;
    QTest::newRow("the game files of this program") << "game files" << true;
    QTest::newRow("someone else's files") << "their files" << false;
    QTest::newRow("their file beside the game files") << "their file beside" << false;
    QTest::newRow("their file among the game files") << "their file among" << false;
    QTest::newRow("their folder among the classic folders") << "their classic folder" << false;
    QTest::newRow("a file, not a folder") << "a file" << false;
}

// No game files yet: the folder chosen has a Game folder already. Removing
// the game files later would remove that folder with whatever it holds.
void GameLocationTest::aGameFolderAlreadyThereIsTakenOnlyWhenItHoldsNothingElse()
{
    QFETCH(QString, holding);
    QFETCH(bool, taken);
    ModelRig rig;
    QVERIFY(rig.refreshed());
    TempDir parent;
    const auto game = parent / "Game";
    if (holding == "nothing")
        std::filesystem::create_directory(game);
    else if (holding == "a file")
        writeFile(game, "a file");
    else if (holding == "their files")
        writeFile(game / "save1.sav", "theirs");
    else {
        makeCollection(game);
        // This folder is present in the accepted row as well, so it counts as the program's own
        // and not as someone else's.
        std::filesystem::create_directories(game / ".DepotDownloader");
        if (holding == "their file beside")
            writeFile(game / "notes.txt", "theirs");
        else if (holding == "their file among")
            writeFile(game / "Data/notes.txt", "theirs");
        else if (holding == "their classic folder")
            writeFile(game / "Data/KORRATHDATA/MINE/notes.txt", "theirs");
    }
    const auto before = snapshot(parent.path());
    rig.dialog->answer = fileUrl(parent.path());
    rig.model->chooseGameFolder();
    if (taken) {
        QCOMPARE(rig.model->message(), std::optional(info("Game files will go in " + game.string() + ".")));
        QCOMPARE(storedFolder(rig), std::optional(parent.path().string()));
        QVERIFY(rig.refreshed());
        // An empty folder is accepted too but has no game in it, so only the row with game files
        // becomes ready.
        QCOMPARE(rig.model->state().anyReady(), holding == "game files");
    } else {
        // The bare reason without notMoved(), as there were no files to move. It comes at once, so
        // no wait is needed.
        QCOMPARE(rig.model->message(),
                 std::optional(error(QString::fromStdString("There is already a folder called Game in " +
                                                            parent.path().string() + "."))));
        QCOMPARE(storedFolder(rig), std::nullopt);
    }
    QVERIFY(!rig.model->status());
    // Holds for both outcomes: even a folder that is taken is only noted in the settings, not
    // written to.
    QCOMPARE(snapshot(parent.path()), before);
}

void GameLocationTest::aRemovalThatLeavesAFileSaysWhichAndWhy()
{
    ModelRig rig;
    QVERIFY(rig.installGame());
    writeFile(AppModel::saves() / "slot1.sav", "mine");
    const auto stuck = Places::gameData() / "MUSIC.MEG";
    if (!setImmutable(stuck, true))
        QSKIP("files cannot be made immutable here");
    rig.model->removeGameData();
    // As in the test of the move, the flag is cleared before the first check that could leave the
    // test, or the temporary folder could not be removed.
    const bool answered = rig.waitForMessage();
    setImmutable(stuck, false);
    QVERIFY(answered);
    // The path and the system's reason are both in the text, so the user can find the file and see
    // what holds it.
    QCOMPARE(
        rig.model->message(),
        std::optional(error(QString::fromStdString("The copied game files could not all be removed. " + stuck.string() +
                                                   " is still there: Operation not permitted."))));
    QVERIFY(!rig.model->status());
    QVERIFY(std::filesystem::exists(stuck));
    // The removal goes on past the file it cannot remove and takes the others.
    QVERIFY(!std::filesystem::exists(Places::gameData() / "CONFIG.MEG"));
    QCOMPARE(readFile(AppModel::saves() / "slot1.sav"), std::string("mine"));
    QVERIFY(rig.refreshed());
    QVERIFY(!rig.model->state().anyReady());
}

void GameLocationTest::theRemovalNeverLeavesTheVolumeOfGame_data()
{
    QTest::addColumn<bool>("bind");
    QTest::newRow("a drive mounted inside") << false;
    // A folder bound from the same file system can have the same device number as its
    // surroundings, so telling volumes apart by that number would not notice this row.
    QTest::newRow("a folder of the user's bound inside") << true;
}

void GameLocationTest::theRemovalNeverLeavesTheVolumeOfGame()
{
    QFETCH(bool, bind);
    if (!privateMounts)
        QSKIP("mounting a volume needs root");
    ModelRig rig;
    QVERIFY(rig.installGame());
    TempDir mine;
    const auto mountPoint = Places::gameData() / "KORRATHDATA/EMBERIS/drive";
    // An empty source makes TestMount mount a tmpfs; otherwise the folder called mine appears at
    // the mount point.
    TestMount mount(mountPoint, bind ? mine.path() : std::filesystem::path());
    QVERIFY(mount.mounted());
    // Written through the mount, so in the bind row the file really lies in the other folder and a
    // removal that went inside would delete it there.
    writeFile(mountPoint / "Photos/cat.jpg", "the user's own");
    rig.model->removeGameData();
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message(),
             std::optional(error(QString::fromStdString(
                 "The copied game files could not all be removed. " + mountPoint.string() +
                 " is still there: it is another drive mounted there, which was left as it is."))));
    QCOMPARE(readFile(mountPoint / "Photos/cat.jpg"), std::string("the user's own"));
    // The rest of the game files is gone: the mount is passed over and does not stop the removal.
    QVERIFY(!std::filesystem::exists(Places::gameData() / "CONFIG.MEG"));
}

void GameLocationTest::revealSaysWhenNothingShowsTheFolder()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    rig.fileManager->answering = false;
    rig.model->reveal(rig.model->logsFolder());
    // The call returns before it is known whether a file manager answered, so the message is
    // waited for.
    QTRY_VERIFY(rig.model->message());
    QCOMPARE(*rig.model->message(),
             (Message{Message::Kind::Error, QStringLiteral("The folder ") + pathText(Places::logs()) +
                                                QStringLiteral(" could not be shown: no file manager answered.")}));
}

// Written out because the namespace has to be made before QGuiApplication can start threads: those
// started earlier would stay in the old one. Making the mounts private keeps them from spreading
// to the rest of the system. Without the rights for this, privateMounts stays false and the tests
// that mount are skipped.
int main(int argc, char** argv)
{
    // Mounts the tests make stay in this process and end with it.
    privateMounts = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // Declared first and so removed last, after the test object and the application that used it.
    // The process is pointed at it before either of them exists.
    korv::test::TempDir home;
    korv::test::isolateProcess(home.path());
    QGuiApplication application(argc, argv);
    GameLocationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "GameLocationTest.moc"
