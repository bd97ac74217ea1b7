// Starting the stand-in game: its command line, its folders and log, and
// what its end does to the model.
#include "ModelRig.h"

#include <sys/wait.h>

#include <cerrno>
#include <csignal>

#include "core/gamedata/Places.h"

using namespace korv;
using namespace korv::test;

namespace {

// Compared whole with the banner, so a change of wording there has to be made here too.
const QString unexpectedStop = QStringLiteral(
    "The game stopped unexpectedly. Its log is in the Logs folder (Maintenance, Show Logs in File Manager).");

std::filesystem::path logFile() { return Places::logs() / "game.log"; }

// True once this process has no child left, running or waiting to be reaped.
bool noChildLeft()
{
    // WNOHANG keeps the call from blocking and WNOWAIT leaves an ended child to be reaped by its
    // owner. With a child still running the call returns 0, so only -1 with ECHILD means that none
    // is left.
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

QStringList lines(const std::filesystem::path& file)
{
    // Skipping empty parts drops the one after the final newline: "a\nb\n" gives two lines, not
    // three.
    return QString::fromStdString(readFile(file)).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

class GameLaunchTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void passesEightArguments_data();
    void passesEightArguments();
    void unexpectedEndsShowTheBanner_data();
    void unexpectedEndsShowTheBanner();
    void eachLaunchStartsAFreshLog();
    void refusesGatedActionsWhileRunning();
    void startsEvenWithoutALog();
    void reportsAGameThatCannotStart();
    void gameOutlivesTheModel();

private:
    bool playToTheEnd(ModelRig& rig, const QString& key);
    std::filesystem::path file(const char* name) const { return scratch_ / name; }
    TempDir scratch_;
};

// The game inherits this process's environment, so a variable set by one test would steer the game
// of the next. The record goes too, because the scratch folder is shared by all the tests of this
// object.
void GameLaunchTest::init()
{
    for (const char* name :
         {"KORV_FAKE_GAME_HOLD", "KORV_FAKE_GAME_DONE", "KORV_FAKE_GAME_SIGNAL", "KORV_FAKE_GAME_EXIT"})
        qunsetenv(name);
    std::filesystem::remove_all(file("record"));
    qputenv("KORV_FAKE_GAME_RECORD", file("record").c_str());
}

bool GameLaunchTest::playToTheEnd(ModelRig& rig, const QString& key)
{
    rig.model->play(key);
    if (!rig.model->gameRunning())
        return false;
    // Made after the start, so the change it waits for is the end of the game and not its
    // beginning.
    QSignalSpy ended(rig.model.get(), &AppModel::gameRunningChanged);
    return ended.wait(10000) && !rig.model->gameRunning();
}

void GameLaunchTest::passesEightArguments_data()
{
    // An empty savesFolder means the Saves folder itself: EM saves into Saves, SY into
    // Saves/Sylvane.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("savesFolder");
    QTest::newRow("Emberis saves into the saves root") << "EM"
                                                       << "Emberis.dylib"
                                                       << "";
    QTest::newRow("Sylvane saves into its subfolder") << "SY"
                                                      << "Sylvane.dylib"
                                                      << "Sylvane";
}

void GameLaunchTest::passesEightArguments()
{
    QFETCH(QString, key);
    QFETCH(QString, library);
    QFETCH(QString, savesFolder);
    ModelRig rig;
    QVERIFY(rig.installGame());
    const auto saves =
        savesFolder.isEmpty() ? Places::support() / "Saves" : Places::support() / "Saves" / savesFolder.toStdString();

    QSignalSpy playing(rig.model.get(), &AppModel::playingChanged);
    rig.model->play(key);
    QVERIFY(rig.model->gameRunning());
    QCOMPARE(rig.model->playing(), std::optional(key));
    QVERIFY(std::filesystem::is_directory(saves));

    QSignalSpy ended(rig.model.get(), &AppModel::gameRunningChanged);
    QVERIFY(ended.wait(10000));
    // Four options, each followed by its value, make the eight arguments. The fake game's record
    // has one per line, so their order is checked as well.
    const QStringList expected{
        "--game",  key,
        "--data",  QString::fromStdString(Places::gameFolder().string()),
        "--lib",   QString::fromStdString((rig.bundle / "Contents/Frameworks" / library.toStdString()).string()),
        "--saves", QString::fromStdString(saves.string())};
    QCOMPARE(lines(file("record")), expected);
    QVERIFY(!rig.model->playing());
    QVERIFY(!rig.model->message());
    // The activation comes with the end of the game: one game, one activation.
    // gameOutlivesTheModel() sees none, as no model is left when its game ends.
    QCOMPARE(rig.activation->count, 1);
}

void GameLaunchTest::unexpectedEndsShowTheBanner_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("banner");
    // Only the exit with 0 is free of the banner. A signal counts as unexpected even when it is
    // SIGTERM, the polite one.
    QTest::newRow("exit 0") << QByteArray("KORV_FAKE_GAME_EXIT") << QByteArray("0") << false;
    QTest::newRow("exit 3") << QByteArray("KORV_FAKE_GAME_EXIT") << QByteArray("3") << true;
    QTest::newRow("killed") << QByteArray("KORV_FAKE_GAME_SIGNAL") << QByteArray::number(SIGKILL) << true;
    QTest::newRow("terminated") << QByteArray("KORV_FAKE_GAME_SIGNAL") << QByteArray::number(SIGTERM) << true;
}

void GameLaunchTest::unexpectedEndsShowTheBanner()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(bool, banner);
    ModelRig rig;
    QVERIFY(rig.installGame());
    // Set before the launch, since a process gets its environment when it starts.
    qputenv(variable.constData(), value);
    QVERIFY(playToTheEnd(rig, "EM"));
    if (banner)
        QCOMPARE(rig.model->message(), std::optional(Message{Message::Kind::Error, unexpectedStop}));
    else
        QVERIFY(!rig.model->message());
    QCOMPARE(rig.activation->count, 1);
    QVERIFY(!rig.model->playing());
}

void GameLaunchTest::eachLaunchStartsAFreshLog()
{
    ModelRig rig;
    QVERIFY(rig.installGame());
    // Old text that must be gone after the first launch. After the second the log again has two
    // lines, not four, so each launch empties it, whatever the game before it returned.
    writeFile(logFile(), "what an earlier game wrote\n");
    const QStringList bothStreams{"game says hello on stdout", "game says hello on stderr"};
    QVERIFY(playToTheEnd(rig, "EM"));
    QCOMPARE(lines(logFile()), bothStreams);
    qputenv("KORV_FAKE_GAME_EXIT", "1");
    QVERIFY(playToTheEnd(rig, "SY"));
    QCOMPARE(lines(logFile()), bothStreams);
    QCOMPARE(rig.activation->count, 2);
}

void GameLaunchTest::refusesGatedActionsWhileRunning()
{
    ModelRig rig;
    QVERIFY(rig.installGame());
    // While this file exists the fake game keeps running, which gives the test time to try the
    // refused actions.
    writeFile(file("hold"));
    qputenv("KORV_FAKE_GAME_HOLD", file("hold").c_str());
    rig.model->play(QStringLiteral("EM"));
    QVERIFY(rig.model->gameRunning());
    QCOMPARE(rig.tryIdleOnlyActions(fileUrl(scratch_.path())), QStringList());
    QVERIFY(rig.dialog->asked.isEmpty());
    QVERIFY(std::filesystem::exists(Places::gameData()));

    std::filesystem::remove(file("hold"));
    // The test sees the game end before the rig goes, so none runs on into the next test.
    QSignalSpy ended(rig.model.get(), &AppModel::gameRunningChanged);
    QVERIFY(ended.wait(10000));
}

// A file where the logs folder should be: no log, and the game starts anyway.
void GameLaunchTest::startsEvenWithoutALog()
{
    ModelRig rig;
    QVERIFY(rig.installGame());
    std::filesystem::remove_all(Places::logs());
    // A plain file at the folder's path makes it impossible to create the folder or a log inside
    // it.
    writeFile(Places::logs(), "in the way");
    QVERIFY(playToTheEnd(rig, "EM"));
    QVERIFY(!rig.model->message());
    // Index 1 is the value after --game. value() gives an empty string for a short record, so the
    // comparison fails instead of reading past the end.
    QCOMPARE(lines(file("record")).value(1), QStringLiteral("EM"));
    QCOMPARE(readFile(Places::logs()), std::string("in the way"));
}

void GameLaunchTest::reportsAGameThatCannotStart()
{
    ModelRig rig;
    QVERIFY(rig.installGame());
    // Takes the game's executable away, so the start itself fails with the system's text for a
    // missing file.
    std::filesystem::remove_all(rig.bundle / "Contents/Helpers");
    ChangeRecorder recorder(*rig.model);
    rig.model->play(QStringLiteral("EM"));
    QCOMPARE(rig.model->message(),
             std::optional(Message{Message::Kind::Error, "The game could not be started: No such file or directory"}));
    // The message is the one change: neither gameRunning nor playing may flicker on for a game
    // that never ran.
    QCOMPARE(recorder.emitted(), QStringList{"messageChanged"});
}

void GameLaunchTest::gameOutlivesTheModel()
{
    ModelRig rig;
    QVERIFY(rig.installGame());
    writeFile(file("hold"));
    qputenv("KORV_FAKE_GAME_HOLD", file("hold").c_str());
    qputenv("KORV_FAKE_GAME_DONE", file("done").c_str());
    rig.model->play(QStringLiteral("EM"));
    // The record shows that the game is really up. Without this wait the model could be gone
    // before the game had begun.
    QTRY_VERIFY(std::filesystem::exists(file("record")));

    rig.model.reset();
    QVERIFY(!std::filesystem::exists(file("done")));
    std::filesystem::remove(file("hold"));
    // A game ended with the model would never get to write "done".
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(file("done")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(noChildLeft(), 10000);  // its end is seen, and nobody is told
    // Delivers whatever the end of the game may have queued, so a late activation would still be
    // counted below.
    QCoreApplication::processEvents();
    QCOMPARE(rig.activation->count, 0);
}

KORV_MODEL_TEST_MAIN(GameLaunchTest)
#include "GameLaunchTest.moc"
