// The model's published state: the first refresh, later refreshes, the
// title rows and the Steam tool, and actions refused for want of a ready
// title.
#include "ModelRig.h"

#include "core/gamedata/Places.h"

using namespace korv;
using namespace korv::test;

// The model's answers come in two stages: the files on disk may change at any time, but the model
// goes on showing the last published state until a refresh is through. So the cases change the
// game folder or the tool, call refresh(), and wait with rig.refreshed() before they read the
// model again. Each case builds its own rig, and nothing carries over from one to the next but the
// process environment.
class ModelStateTest : public QObject {
    Q_OBJECT

private slots:
    void startsEmptyUntilTheFirstRefresh();
    void everyRefreshPublishes();
    void theTitleRowsFollowTheState();
    void theSteamToolIsLookedForAtEachRefresh();
    void notReadyTitlesAreRefused_data();
    void notReadyTitlesAreRefused();
    void emptyAddIsRefused();
};

void ModelStateTest::startsEmptyUntilTheFirstRefresh()
{
    ModelRig rig;
    // Laid out after the rig, which starts from empty game folders. With a full collection on
    // disk, the empty values below mean that nothing has been published yet, not that nothing is
    // installed.
    makeCollection(Places::gameFolder());
    AppModel& model = *rig.model;
    QCOMPARE(model.state(), GameState{});
    QVERIFY(!model.message());
    QVERIFY(!model.status());
    QVERIFY(!model.progress());
    QVERIFY(!model.gameRunning());
    QVERIFY(!model.playing());
    QVERIFY(!model.steamShown());
    QCOMPARE(model.steamStep(), AppModel::SteamStep::Idle);
    QVERIFY(model.steamQR().isNull());
    QCOMPARE(model.steamFile(), QString());
    QCOMPARE(model.steamProgress(), 0.0);
    QCOMPARE(model.steamError(), QString());
    QVERIFY(!model.steamRunning());

    // EM's files are on disk, but no refresh has published the title as ready, so the start is
    // refused.
    model.play(QStringLiteral("EM"));
    QVERIFY(!model.gameRunning());

    // No refresh() is called here: the first refresh comes without being asked for.
    QVERIFY(rig.refreshed());
    QCOMPARE(model.property("ready").toStringList(), (QStringList{"EM", "SY"}));
    QCOMPARE(model.property("missing").toStringList(), QStringList());
    QVERIFY(model.property("any").toBool());
    QVERIFY(model.property("anyReady").toBool());
    QCOMPARE(model.property("videos").toStringList(), (QStringList{"EM", "SY"}));
}

void ModelStateTest::everyRefreshPublishes()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    // The spies are made after the first refresh, so its signals are not in the counts.
    QSignalSpy refreshes(rig.model.get(), &AppModel::refreshed);
    QSignalSpy changes(rig.model.get(), &AppModel::stateChanged);
    makeCollection(Places::gameFolder(), {.titles = {"SY"}});
    rig.model->refresh();
    rig.model->refresh();
    // Two requests in a row are not merged into one. The second finds the same files as the first,
    // so refreshed comes twice but stateChanged once.
    QTRY_COMPARE(refreshes.count(), 2);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(rig.model->property("ready").toStringList(), QStringList{"SY"});
}

void ModelStateTest::theTitleRowsFollowTheState()
{
    ModelRig rig;
    TitleList& titles = *rig.model->titles();
    QCOMPARE(rig.model->property("titles").value<TitleList*>(), &titles);
    QVERIFY(rig.refreshed());
    QSignalSpy changed(&titles, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&titles, &QAbstractItemModel::modelAboutToBeReset);
    makeCollection(Places::gameFolder(), {.titles = {"SY"}});
    rig.model->refresh();
    QVERIFY(rig.refreshed());
    QCOMPARE(changed.count(), 1);
    // The rows run EM, SY, so SY is row 1. The first argument of dataChanged is the top left
    // index.
    QCOMPARE(changed[0][0].value<QModelIndex>().row(), 1);
    QCOMPARE(titles.data(titles.index(1), TitleList::ReadyRole), QVariant(true));
    QCOMPARE(titles.data(titles.index(0), TitleList::ReadyRole), QVariant(false));
    // Nothing changed on disk, so this refresh must announce no row, and the count stays at 1.
    rig.model->refresh();
    QVERIFY(rig.refreshed());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(reset.count(), 0);
}

// Installed while the window is open, the tool shows at the next refresh.
void ModelStateTest::theSteamToolIsLookedForAtEachRefresh()
{
    TempDir tools;
    const auto program = tools / "DepotDownloader";
    // Set before the rig is built, so that the model's first look already goes to this path, where
    // no file exists yet.
    qputenv("KORV_DEPOTDOWNLOADER", program.c_str());
    ModelRig rig;
    QVERIFY(!rig.model->property("steamAvailable").toBool());
    QSignalSpy changes(rig.model.get(), &AppModel::steamAvailableChanged);
    QVERIFY(rig.refreshed());
    writeFile(program, "#!/bin/sh\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    // The program is there now, but the model keeps the answer of its last refresh until the next
    // one.
    QVERIFY(!rig.model->steamAvailable());
    QCOMPARE(changes.count(), 0);
    rig.model->refresh();
    QVERIFY(rig.refreshed());
    QVERIFY(rig.model->property("steamAvailable").toBool());
    QCOMPARE(changes.count(), 1);
    rig.model->refresh();
    QVERIFY(rig.refreshed());
    QCOMPARE(changes.count(), 1);
    std::filesystem::remove(program);
    rig.model->refresh();
    QVERIFY(rig.refreshed());
    QVERIFY(!rig.model->steamAvailable());
    QCOMPARE(changes.count(), 2);
    // The environment belongs to the whole process, and the tools folder goes with this test.
    qunsetenv("KORV_DEPOTDOWNLOADER");
}

void ModelStateTest::notReadyTitlesAreRefused_data()
{
    QTest::addColumn<QStringList>("shared");
    QTest::addColumn<QString>("key");
    QStringList allRequired;
    for (const std::string& name : GameFiles::required())
        allRequired << QString::fromStdString(name);
    // The test installs EM's own files only, so SY is the title without files although every
    // shared file is there.
    QTest::newRow("other title not installed") << allRequired << "SY";
    // Keeps the first five required names. The row needs required() to name more than five files;
    // otherwise nothing would be missing and EM would be ready.
    QTest::newRow("installed but a shared file missing") << allRequired.mid(0, 5) << "EM";
    QTest::newRow("no such title") << allRequired << "XX";
}

// A banner is up; a refused start leaves it and everything else alone.
void ModelStateTest::notReadyTitlesAreRefused()
{
    QFETCH(QStringList, shared);
    QFETCH(QString, key);
    ModelRig rig;
    std::vector<std::string> files;
    for (const QString& name : shared)
        files.push_back(name.toStdString());
    QVERIFY(rig.refreshed());
    rig.model->removeGameData();  // puts a banner up
    // The removal must be over before makeCollection() writes into the same folder.
    QVERIFY(rig.refreshed());
    makeCollection(Places::gameFolder(), {.sharedFiles = files, .titles = {"EM"}});
    rig.model->refresh();
    QVERIFY(rig.refreshed());
    const auto banner = rig.model->message();
    QVERIFY(banner);

    // Made once the banner is up and the state published, so that it records nothing but what
    // play() causes.
    ChangeRecorder recorder(*rig.model);
    rig.model->play(key);
    // A start could show its effects late, from a background job; without this wait the empty list
    // would prove little.
    QVERIFY(rig.settle());
    QCOMPARE(recorder.emitted(), QStringList());
    QCOMPARE(rig.model->message(), banner);
    QVERIFY(!std::filesystem::exists(Places::logs() / "game.log"));
}

void ModelStateTest::emptyAddIsRefused()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    // Puts a banner up, so that the test can see whether a refused add() leaves it standing.
    rig.model->removeGameData();
    QVERIFY(rig.refreshed());
    ChangeRecorder recorder(*rig.model);
    rig.model->add({});
    // Checked without settle(): this covers what add() emits before it returns.
    QCOMPARE(recorder.emitted(), QStringList());
    QVERIFY(rig.model->message());
    QVERIFY(!rig.model->status());
}

// The macro declares the temporary home first, so it is removed last, after the test object and
// the application. The moc include below is needed because the Q_OBJECT class is defined in this
// source file.
KORV_MODEL_TEST_MAIN(ModelStateTest)
#include "ModelStateTest.moc"
