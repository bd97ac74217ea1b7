// While KORV_HOME names the folder of everything, the game files stay in
// it: choosing another place for them is not offered and does nothing.
#include "ModelRig.h"

#include "core/gamedata/Places.h"

using namespace korv;
using namespace korv::test;

class GameFolderFixedTest : public QObject {
    Q_OBJECT

private slots:
    void choosingAnotherFolderDoesNothing();
};

void GameFolderFixedTest::choosingAnotherFolderDoesNothing()
{
    ModelRig rig;
    QVERIFY(rig.installGame());
    const auto game = Places::gameFolder();
    QCOMPARE(game, *Places::home() / "Game");
    QCOMPARE(rig.model->gameFolderFixed(),
             QString::fromStdString("The game files stay in the folder that KORV_HOME names (" +
                                    Places::home()->string() + ")."));
    TempDir parent;
    rig.dialog->answer = fileUrl(parent.path());
    ChangeRecorder recorder(*rig.model);
    rig.model->chooseGameFolder();
    QVERIFY(rig.settle());
    QCOMPARE(rig.dialog->asked.size(), 0);
    QCOMPARE(recorder.emitted(), QStringList());
    QCOMPARE(rig.settings->string(gameFilesFolderKey), std::nullopt);
    QVERIFY(std::filesystem::exists(game / "Data/CONFIG.MEG"));
    QVERIFY(!std::filesystem::exists(parent / "Game"));
}

KORV_TEST_MAIN_UNDER_HOME(QGuiApplication, GameFolderFixedTest)

#include "GameFolderFixedTest.moc"
