// The maintenance menu while KORV_HOME names the folder of everything: the
// entry that would keep the game files elsewhere is disabled, and its
// tooltip says where they stay.
#include <QQuickItem>
#include <QTest>

#include "SourcesRig.h"
#include "core/gamedata/Places.h"

using namespace korv;
using namespace korv::test;

class FixedGameFolderTest : public QObject {
    Q_OBJECT

private slots:
    void theEntryIsDisabledAndSaysWhy();
};

void FixedGameFolderTest::theEntryIsDisabledAndSaysWhy()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    QVERIFY(!chooseMaintenanceEntry(rig, "Keep Game Files On…"));
    auto* entry = find(rig, "keepGameFilesOn");
    QVERIFY(entry);
    QTRY_VERIFY(entry->isVisible());
    QVERIFY(!entry->isEnabled());
    QTest::mouseMove(rig.window(), centreOf(entry).toPoint());
    QTest::mouseMove(rig.window(), centreOf(entry).toPoint() + QPoint(2, 0));
    const QString why = "The game files stay in the folder that KORV_HOME names (" +
                        QString::fromStdString(Places::home()->string()) + ").";
    QTRY_VERIFY(rig.findByName(why));
    QVERIFY(rig.dialog->asked.isEmpty());
}

KORV_TEST_MAIN_UNDER_HOME(QApplication, FixedGameFolderTest)

#include "FixedGameFolderTest.moc"
