// Bringing the application to the front: its window comes back from being
// minimized or from behind another, and the keyboard goes where the user
// left it.
#include <QWindow>
#include <QtTest>

#include "ModelRig.h"
#include "WindowActivation.h"

using namespace korv;

namespace {

bool showAndActivate(QWindow& window)
{
    window.show();
    window.requestActivate();
    return QTest::qWaitForWindowActive(&window);
}

}  // namespace

class WindowActivationTest : public QObject {
    Q_OBJECT

private slots:
    void windowComesToTheFront_data();
    void windowComesToTheFront();
    void anOpenModalPanelTakesTheKeyboard();
};

void WindowActivationTest::windowComesToTheFront_data()
{
    QTest::addColumn<bool>("minimized");
    QTest::newRow("behind another window") << false;
    QTest::newRow("minimized") << true;
}

void WindowActivationTest::windowComesToTheFront()
{
    QFETCH(bool, minimized);
    QWindow window;
    QVERIFY(showAndActivate(window));
    QWindow elsewhere;  // where the user turned to, holding the keyboard
    QVERIFY(showAndActivate(elsewhere));
    if (minimized)
        window.showMinimized();

    WindowActivation().bringToFront({});
    QTRY_COMPARE(QGuiApplication::focusWindow(), &window);
    QCOMPARE(window.windowStates(), Qt::WindowNoState);
}

void WindowActivationTest::anOpenModalPanelTakesTheKeyboard()
{
    QWindow window;
    QVERIFY(showAndActivate(window));
    QWindow panel;
    panel.setTransientParent(&window);
    panel.setModality(Qt::ApplicationModal);
    QVERIFY(showAndActivate(panel));
    window.showMinimized();
    window.requestActivate();

    WindowActivation().bringToFront({});
    QTRY_COMPARE(QGuiApplication::focusWindow(), &panel);
    QCOMPARE(window.windowStates(), Qt::WindowNoState);
}

KORV_MODEL_TEST_MAIN(WindowActivationTest)
#include "WindowActivationTest.moc"
