// The Steam sheet's flow through the model, run against the stand-in
// downloader and a fixture depot.
#include "ModelRig.h"

#include "core/gamedata/Places.h"

using namespace korv;
using namespace korv::test;

namespace {

using Step = AppModel::SteamStep;

// Compared in full with steamError(), so a change of wording in the model has to be made here too.
const QString stopped =
    QStringLiteral("The Steam download was stopped. What was downloaded is kept: sign in again to finish.");

// Every step the sheet shows, in order.
struct StepLog {
    explicit StepLog(AppModel& model)
    {
        // Without a receiver object the lambda runs directly inside the signal, so even steps that
        // follow each other quickly are recorded. It captures this, so a connected log must not be
        // copied or moved.
        QObject::connect(&model, &AppModel::steamStepChanged, [this, &model] {
            steps.push_back(model.steamStep());
            // The code is looked at just as the step turns to Scan, so the model must set it
            // before announcing the step. Once true, sawCode stays true, though the code itself is
            // cleared later.
            if (model.steamStep() == Step::Scan)
                sawCode = sawCode || !model.steamQR().isNull();
        });
    }
    std::vector<Step> steps;
    bool sawCode = false;
};

// Returns at once when the step is already there. The 20 seconds apply to each change, not to the
// whole wait. The step is read after the signal has been handled, so a step that passes quickly
// can be missed: wait for one that lasts.
bool waitForStep(AppModel& model, Step step)
{
    QSignalSpy spy(&model, &AppModel::steamStepChanged);
    while (model.steamStep() != step) {
        if (!spy.wait(20000))
            return false;
    }
    return true;
}

}  // namespace

class SteamFlowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void downloadsEndToEnd();
    void aStopEndsInTheStoppedText();
    void anAccountWithoutTheGameFails();
    void notEnoughRoomFails();
    void aSecondStartIsRefusedWhileOneRuns();
    void openingAfterAFailureStartsAfresh();
    void anIncompleteDownloadAsksToTryAgain();

private:
    // A member, so that the fixture depot outlives the single tests that download from it.
    TempDir depot_;
};

void SteamFlowTest::initTestCase()
{
    makeCollection(depot_.path());
    useStandInDownloader(depot_.path());
}

// Runs before each test, so a mode set by one test does not reach the next, even when that test
// failed halfway.
void SteamFlowTest::init() { qunsetenv("FAKE_DEPOT_MODE"); }

void SteamFlowTest::downloadsEndToEnd()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    AppModel& model = *rig.model;
    model.openSteam();
    QVERIFY(model.steamShown());
    QCOMPARE(model.steamStep(), Step::Idle);

    // Connected before startSteam(), which changes the step before it returns; later, the log
    // would lack Connecting.
    StepLog log(model);
    model.startSteam();
    QCOMPARE(model.steamStep(), Step::Connecting);
    QVERIFY(model.steamRunning());
    QVERIFY(waitForStep(model, Step::Done));

    QVERIFY(!model.steamRunning());
    QVERIFY(log.sawCode);
    QVERIFY(model.steamQR().isNull());  // cleared by the sign-in
    QCOMPARE(log.steps.front(), Step::Connecting);
    QVERIFY(std::find(log.steps.begin(), log.steps.end(), Step::Scan) != log.steps.end());
    // The last entry is Done, so this is the one before it: in Connecting, Scan, Downloading, Done
    // it is Downloading. The checks above have found two different steps, so there are at least
    // two entries.
    QCOMPARE(*(log.steps.end() - 2), Step::Downloading);
    QVERIFY(!model.steamFile().isEmpty());
    // Done comes before the banner. No events run between the end of waitForStep() and this spy,
    // so a banner still to come is not missed.
    QSignalSpy messages(&model, &AppModel::messageChanged);
    QVERIFY(messages.wait(20000));
    QCOMPARE(model.message(),
             std::optional(Message{Message::Kind::Info, "Downloaded from Steam: Emberis, Sylvane. Ready to play."}));
    QVERIFY(model.state().anyReady());
    QVERIFY(model.steamShown());
}

void SteamFlowTest::aStopEndsInTheStoppedText()
{
    // Set before the attempt starts. In this mode the download stays at Downloading until it is
    // stopped.
    qputenv("FAKE_DEPOT_MODE", "hang");
    ModelRig rig;
    QVERIFY(rig.refreshed());
    rig.model->startSteam();
    QVERIFY(waitForStep(*rig.model, Step::Downloading));
    // A stop has no step of its own: it ends in Failed, and the text tells it from other failures.
    rig.model->stopSteam();
    QVERIFY(waitForStep(*rig.model, Step::Failed));
    QCOMPARE(rig.model->steamError(), stopped);
    QVERIFY(!rig.model->steamRunning());
    // Waits for the refresh after the attempt, since a banner would come later than the step.
    QVERIFY(rig.refreshed());
    QVERIFY(!rig.model->message());
}

void SteamFlowTest::anAccountWithoutTheGameFails()
{
    qputenv("FAKE_DEPOT_MODE", "notowned");
    ModelRig rig;
    QVERIFY(rig.refreshed());
    rig.model->startSteam();
    QVERIFY(waitForStep(*rig.model, Step::Failed));
    QCOMPARE(
        rig.model->steamError(),
        QStringLiteral("This Steam account does not own the Korrath Lumivar Collection, so Steam will not give out "
                       "its files. Buy it on Steam (or use your Halvard app copy: add its folder instead). A copy "
                       "shared through Steam Family can't be downloaded this way."));
    QVERIFY(!rig.model->message());
}

void SteamFlowTest::notEnoughRoomFails()
{
    // 16,000,000,000 bytes appear in the text as 16.0 GB, so a GB is 10^9 bytes here. That is less
    // than the 18.1 GB needed, and the attempt fails.
    ModelRig rig([](const std::filesystem::path&) { return std::optional(16'000'000'000ll); });
    QVERIFY(rig.refreshed());
    rig.model->startSteam();
    QVERIFY(waitForStep(*rig.model, Step::Failed));
    QCOMPARE(rig.model->steamError(),
             QStringLiteral("There is not enough room: about 18.1 GB is needed and 16.0 GB is free. Free some space, "
                            "or choose another drive (Maintenance, Keep Game Files On…)."));
}

void SteamFlowTest::aSecondStartIsRefusedWhileOneRuns()
{
    qputenv("FAKE_DEPOT_MODE", "hang");
    ModelRig rig;
    QVERIFY(rig.refreshed());
    rig.model->startSteam();
    QVERIFY(waitForStep(*rig.model, Step::Downloading));
    // No events run between here and the comparison, so signals of the running download cannot get
    // into the record.
    ChangeRecorder recorder(*rig.model);
    rig.model->startSteam();
    rig.model->openSteam();  // shows the sheet again, and keeps the attempt's step
    // startSteam() alone does not show the sheet, so openSteam() turns steamShown from false to
    // true, and that is the one signal expected.
    QCOMPARE(recorder.emitted(), QStringList{"steamShownChanged"});
    QCOMPARE(rig.model->steamStep(), Step::Downloading);
    rig.model->stopSteam();
    QVERIFY(waitForStep(*rig.model, Step::Failed));
}

void SteamFlowTest::openingAfterAFailureStartsAfresh()
{
    qputenv("FAKE_DEPOT_MODE", "fail");
    ModelRig rig;
    QVERIFY(rig.refreshed());
    rig.model->startSteam();
    QVERIFY(waitForStep(*rig.model, Step::Failed));
    QVERIFY(!rig.model->steamError().isEmpty());
    rig.model->setSteamShown(false);
    // With no attempt running, opening clears the old step and error; during one, it keeps the
    // step.
    rig.model->openSteam();
    QCOMPARE(rig.model->steamStep(), Step::Idle);
    QCOMPARE(rig.model->steamError(), QString());
    QVERIFY(rig.model->steamQR().isNull());
    QVERIFY(rig.model->steamShown());
}

void SteamFlowTest::anIncompleteDownloadAsksToTryAgain()
{
    TempDir partialDepot;
    // The depot has both titles' own files but just one shared file, so neither title can become
    // ready.
    makeCollection(partialDepot.path(), {.sharedFiles = std::vector<std::string>{"CONFIG.MEG"}});
    useStandInDownloader(partialDepot.path());
    ModelRig rig;
    QVERIFY(rig.refreshed());
    rig.model->startSteam();
    // The downloader itself succeeds, so the step is Done and not Failed; what is lacking shows
    // only in the banner.
    QVERIFY(waitForStep(*rig.model, Step::Done));
    QSignalSpy messages(rig.model.get(), &AppModel::messageChanged);
    QVERIFY(messages.wait(20000));
    QCOMPARE(rig.model->message(),
             std::optional(Message{Message::Kind::Info, "The Steam download finished, but the games' files are not "
                                                        "all there. Try again, or add the game's folder instead."}));
    // The setting outlasts this test, and partialDepot is removed at its end, so the full depot is
    // put back.
    useStandInDownloader(depot_.path());
}

KORV_MODEL_TEST_MAIN(SteamFlowTest)
#include "SteamFlowTest.moc"
