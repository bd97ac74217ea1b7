// The window loads over the real model and has the size the scene gives it.
#include <QtTest>

#include "WindowRig.h"

using namespace korv::test;

class WindowSmokeTest : public QObject {
    Q_OBJECT

private slots:
    void opensAtItsIdealSize()
    {
        WindowRig rig;
        QVERIFY(rig.open());
        QCOMPARE(rig.window()->title(), QString("Korrath Lumivar for Mac"));
        QCOMPARE(rig.window()->size(), QSize(620, 640));
        QCOMPARE(rig.window()->minimumSize(), QSize(560, 580));
    }
};

KORV_WINDOW_TEST_MAIN(WindowSmokeTest)
#include "WindowSmokeTest.moc"
