// The window loads over the real model, has the size the scene gives it,
// and ends the application's event loop when its views ask.
#include <memory>

#include <QQmlComponent>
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

    // The panels and the menu over the window are made only when first
    // asked for: the window's first frame does not wait for them.
    void piecesOverTheWindowWaitUntilAskedFor()
    {
        WindowRig rig;
        QVERIFY(rig.open());
        QVERIFY(QTest::qWaitForWindowExposed(rig.window()));
        for (const char* name : {"aboutPanel", "maintenanceMenu", "removalConfirmation", "steamSheetContent"})
            QVERIFY2(!rig.window()->findChild<QObject*>(name), name);
        QVERIFY(QMetaObject::invokeMethod(rig.window(), "showAbout"));
        QVERIFY(rig.window()->findChild<QObject*>("aboutPanel"));
    }

    void theViewsEndTheEventLoop_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("status");
        QTest::newRow("quit") << "Qt.quit()" << 0;
        QTest::newRow("exit") << "Qt.exit(3)" << 3;
    }
    // Qt.quit() and Qt.exit() in the window's engine end the loop the
    // application runs, exit() with its status.
    void theViewsEndTheEventLoop()
    {
        QFETCH(QString, call);
        QFETCH(int, status);
        WindowRig rig;
        QVERIFY(rig.open());
        QQmlComponent caller(rig.engine());
        caller.setData(QStringLiteral("import QtQml\nQtObject { function call() { %1 } }").arg(call).toUtf8(), QUrl());
        const std::unique_ptr<QObject> made(caller.create());
        QVERIFY2(made, qPrintable(caller.errorString()));
        // The program's own loop: quit() ends only a running exec().
        QTimer::singleShot(0, made.get(), [&] { QMetaObject::invokeMethod(made.get(), "call"); });
        QTimer fallback;
        fallback.callOnTimeout([] { QCoreApplication::exit(-1); });
        fallback.start(10000);
        QCOMPARE(QCoreApplication::exec(), status);
    }
};

KORV_WINDOW_TEST_MAIN(WindowSmokeTest)
#include "WindowSmokeTest.moc"
