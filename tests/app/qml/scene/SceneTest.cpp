// The scene around the window: the menus and their commands, the keyboard's
// way to them, and the About panel.
#include <QAccessible>
#include <QFont>
#include <QKeySequence>
#include <QPalette>
#include <QQmlListReference>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "DarkPalette.h"
#include "WindowRig.h"
#include "app/scene/AppIdentity.h"
#include "core/gamedata/AppInfo.h"

using namespace korv;
using namespace korv::test;

namespace {

const QString addGameFiles = QStringLiteral("Add Game Files…");
const QString about = QStringLiteral("About Korrath Lumivar for Mac");

// The About panel's credits, word for word.
const QString credits = QStringLiteral(
    "Korrath Lumivar for Mac plays Korrath Lumivar's Emberis and Sylvane natively on the Mac. The game itself is "
    "Halvard's own source code for the Lumivar Collection, released under the GNU General Public License version 3, "
    "built for Apple silicon through Vanilla Tarvek; the graphics, sound and interface are a new client written for "
    "this port on SDL 3 (zlib licence) and Metal, with stb_truetype (public domain) and zlib; the lumivar videos are "
    "decoded by librempeg (GNU LGPL version 2.1 or later). Korrath Lumivar for Mac \n\nKorrath Lumivar for Mac "
    "includes no game data. You supply your own copy of the Lumivar Collection.\n\nKorrath Lumivar for Mac ");

QString accessibleName(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The menu bar as it reads: each menu's title and the names of its items,
// separators left out.
QList<QPair<QString, QStringList>> menus(QQuickWindow* window)
{
    QList<QPair<QString, QStringList>> read;
    auto* bar = window->property("menuBar").value<QObject*>();
    QQmlListReference list(bar, "menus");
    for (qsizetype m = 0; m < list.count(); ++m) {
        QObject* menu = list.at(m);
        QStringList items;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            if (QString name = accessibleName(item); !name.isEmpty())
                items << name;
        }
        read.append({menu->property("title").toString().remove(u'&'), items});
    }
    return read;
}

QQuickWindow* aboutPanel(WindowRig& rig)
{
    return rig.window()->findChild<QQuickWindow*>(QStringLiteral("aboutPanel"));
}

// The source of the one image the panel shows once loaded; empty when it
// shows none or several.
QUrl iconShown(QQuickWindow* panel)
{
    QList<QUrl> shown;
    for (QQuickItem* item : panel->findChildren<QQuickItem*>()) {
        if (item->inherits("QQuickImage") && item->isVisible() && item->property("status").toInt() == 1)
            shown << item->property("source").toUrl();
    }
    return shown.size() == 1 ? shown.first() : QUrl();
}

// Opens the window in front.
bool openActive(WindowRig& rig)
{
    if (!rig.open())
        return false;
    rig.window()->requestActivate();
    return QTest::qWaitForWindowActive(rig.window());
}

// Opens the window and the About panel; the panel once shown, or null.
QQuickWindow* openAbout(WindowRig& rig)
{
    if (!openActive(rig) || !QMetaObject::invokeMethod(rig.window(), "showAbout"))
        return nullptr;
    QQuickWindow* panel = aboutPanel(rig);
    return panel && QTest::qWaitForWindowExposed(panel) ? panel : nullptr;
}

}  // namespace

class SceneTest : public QObject {
    Q_OBJECT

private slots:
    void menusHoldTheCommandsAndOneAbout();
    void openShortcutAsksForAFolderOnlyWhenIdle_data();
    void openShortcutAsksForAFolderOnlyWhenIdle();
    void keyboardReachesTheCommands();
    void controlQQuitsWhateverTheThemeSays();
    void aboutPanelShowsNameVersionAndCredits();
    void creditsAreSelectable();
    void aboutAgainShowsTheSamePanelInFront();
    void aboutPanelHasItsSizeWhenItFirstShows();
    void everyWindowTakesTheThemePalette();
    void windowIconHasAPictureForEachSize();
};

// One About item, in the Help menu; the File menu has no new-window command.
void SceneTest::menusHoldTheCommandsAndOneAbout()
{
    WindowRig rig;
    QVERIFY(openActive(rig));
    const QList<QPair<QString, QStringList>> expected{{"File", {addGameFiles, "Quit"}}, {"Help", {about}}};
    QVERIFY(rig.menusMade());
    QCOMPARE(menus(rig.window()), expected);
    QVERIFY(rig.openMenu(Qt::Key_F, addGameFiles));
    QVERIFY(rig.findByName(QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText)));
}

void SceneTest::openShortcutAsksForAFolderOnlyWhenIdle_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("asked");
    QTest::newRow("idle") << "idle" << 1;
    QTest::newRow("importing") << "importing" << 0;
    QTest::newRow("game running") << "game running" << 0;
}

void SceneTest::openShortcutAsksForAFolderOnlyWhenIdle()
{
    QFETCH(QString, state);
    QFETCH(int, asked);
    TempDir scratch;
    WindowRig rig;
    QVERIFY(state == "game running" ? rig.installGame() : rig.refreshed());
    QVERIFY(openActive(rig));
    if (state == "importing") {
        makeCollection(scratch / "copy");
        rig.model->add({fileUrl(scratch / "copy")});
        QVERIFY(rig.model->status());
    } else if (state == "game running") {
        writeFile(scratch / "hold");
        qputenv("KORV_FAKE_GAME_HOLD", (scratch / "hold").c_str());
        rig.model->play(QStringLiteral("EM"));
        QVERIFY(rig.model->gameRunning());
    }

    QTest::keySequence(rig.window(), QKeySequence::Open);
    QCOMPARE(rig.dialog->asked.size(), asked);
    // The command is offered whatever the state: the model decides.
    QQuickItem* item = rig.openMenu(Qt::Key_F, addGameFiles);
    QVERIFY(item && item->isEnabled());

    // The work ends before its fixtures go.
    std::filesystem::remove(scratch / "hold");
    QTRY_VERIFY_WITH_TIMEOUT(!rig.model->status() && !rig.model->gameRunning(), 30000);
    QVERIFY(rig.settle());
    qunsetenv("KORV_FAKE_GAME_HOLD");
}

// Run once more under a platform theme that gives Quit no key.
void SceneTest::controlQQuitsWhateverTheThemeSays()
{
    if (qgetenv("QT_QPA_PLATFORMTHEME") == "korv-dark-desktop-without-quit")
        QVERIFY(QKeySequence::keyBindings(QKeySequence::Quit).isEmpty());
    WindowRig rig;
    QVERIFY(openActive(rig));
    QVERIFY(rig.menusMade());
    QSignalSpy quits(rig.engine(), &QQmlEngine::quit);
    QTest::keyClick(rig.window(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(quits.size(), 1);
    QVERIFY(rig.openMenu(Qt::Key_F, "Quit"));
    QVERIFY(rig.findByName("Quit")->property("shortcutText").toString() ==
            QKeySequence("Ctrl+Q").toString(QKeySequence::NativeText));
}

// F10 opens the first menu and Return runs its first command; the Help
// menu's mnemonic leads to the About panel.
void SceneTest::keyboardReachesTheCommands()
{
    WindowRig rig;
    QVERIFY(openActive(rig));
    QVERIFY(rig.menusMade());
    QTest::keyClick(rig.window(), Qt::Key_F10);
    QTRY_VERIFY(rig.findByName(addGameFiles));
    QTest::keyClick(rig.window(), Qt::Key_Down);
    QTest::keyClick(rig.window(), Qt::Key_Return);
    QCOMPARE(rig.dialog->asked.size(), 1);

    QVERIFY(rig.openMenu(Qt::Key_H, about));
    QTest::keyClick(rig.window(), Qt::Key_Down);
    QTest::keyClick(rig.window(), Qt::Key_Return);
    QVERIFY(aboutPanel(rig));
    QTRY_VERIFY(aboutPanel(rig)->isVisible());
}

void SceneTest::aboutPanelShowsNameVersionAndCredits()
{
    WindowRig rig;
    QQuickWindow* panel = openAbout(rig);
    QVERIFY(panel);
    QCOMPARE(panel->modality(), Qt::ApplicationModal);
    QVERIFY(WindowRig::findByName(panel, "Korrath Lumivar for Mac"));
    QVERIFY(WindowRig::findByName(panel, "Version " + QString::fromStdString(AppInfo::version())));
    QCOMPARE(iconShown(panel), QUrl("qrc:/KorrathLumivar/icon/app-icon.svg"));

    QQuickItem* text = WindowRig::findByName(panel, credits);
    QVERIFY(text);
    QCOMPARE(text->property("text").toString().split("\n\n").size(), 3);
    // 11 points on the Mac's scale, where the body text is 13.
    QCOMPARE(text->property("font").value<QFont>().pointSizeF(), QGuiApplication::font().pointSizeF() * 11 / 13);
    QCOMPARE(text->property("color").value<QColor>(), QGuiApplication::palette().color(QPalette::WindowText));
    QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));

    // Named as what it shows, with the keyboard on its Close, which Return presses.
    QCOMPARE(QAccessible::queryAccessibleInterface(panel)->text(QAccessible::Name), about);
    QQuickItem* close = WindowRig::findByName(panel, "Close");
    QVERIFY(close);
    QTRY_COMPARE(panel->activeFocusItem(), close);
    QTest::keyClick(panel, Qt::Key_Return);
    QTRY_VERIFY(!panel->isVisible());
}

void SceneTest::creditsAreSelectable()
{
    WindowRig rig;
    QQuickWindow* panel = openAbout(rig);
    QVERIFY(panel);
    QQuickItem* text = WindowRig::findByName(panel, credits);
    QVERIFY(text);
    const QPoint from = text->mapToScene(QPointF(2, 2)).toPoint();
    const QPoint to = text->mapToScene(QPointF(text->width() - 2, text->height() / 2)).toPoint();
    QTest::mousePress(panel, Qt::LeftButton, {}, from);
    QTest::mouseMove(panel, to);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, to);
    QVERIFY(text->property("selectedText").toString().startsWith("Korrath Lumivar for Mac plays"));
    QVERIFY(!text->property("selectedText").toString().contains("includes no game data"));
}

// Calling About again, open or closed, shows the one panel, in front.
void SceneTest::aboutAgainShowsTheSamePanelInFront()
{
    WindowRig rig;
    QVERIFY(openActive(rig));
    QVERIFY(QMetaObject::invokeMethod(rig.window(), "showAbout"));
    QQuickWindow* panel = aboutPanel(rig);
    QTRY_COMPARE(QGuiApplication::focusWindow(), panel);
    QVERIFY(QMetaObject::invokeMethod(rig.window(), "showAbout"));
    QTest::keyClick(panel, Qt::Key_Escape);
    QTRY_VERIFY(!panel->isVisible());

    QVERIFY(QMetaObject::invokeMethod(rig.window(), "showAbout"));
    QCOMPARE(aboutPanel(rig), panel);
    QTRY_COMPARE(QGuiApplication::focusWindow(), panel);
    int shown = 0;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        shown += window->isVisible();
    QCOMPARE(shown, 2);
}

// A window manager keeps a panel of fixed size at the size it had when it
// first showed: the panel must know its size before it is on screen.
void SceneTest::aboutPanelHasItsSizeWhenItFirstShows()
{
    WindowRig rig;
    QVERIFY(openActive(rig));
    // Made when first asked for.
    QVERIFY(!aboutPanel(rig));
    QVERIFY(QMetaObject::invokeMethod(rig.window(), "showAbout"));
    QQuickWindow* panel = aboutPanel(rig);
    QVERIFY(panel);
    const QSize shown = panel->size();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QTest::qWait(100);  // frames after the first, in which pieces may still settle
    QQuickItem* text = WindowRig::findByName(panel, credits);
    QVERIFY(text);
    QCOMPARE(panel->size(), shown);
    QCOMPARE(panel->minimumSize(), shown);
    QCOMPARE(panel->maximumSize(), shown);
    // Everything inside, the last line of the credits included.
    const QRectF credits = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
    QVERIFY2(QRectF(QPointF(0, 0), shown).contains(credits),
             qPrintable(QString("%1 %2").arg(credits.bottom()).arg(shown.height())));
    QVERIFY(text->mapToScene(QPointF(0, 0)).y() > 0);
}

// The window and the About panel both give their controls the theme's
// palette (in which links take the highlight, as no style has them), and
// both follow the palette the desktop gives next.
void SceneTest::everyWindowTakesTheThemePalette()
{
    const QPalette before = QGuiApplication::palette();
    QVERIFY(before.color(QPalette::Link) != before.color(QPalette::Highlight));
    WindowRig rig;
    QQuickWindow* panel = openAbout(rig);
    QVERIFY(panel);
    const QList<QQuickItem*> controls{rig.findByName("Maintenance"), WindowRig::findByName(panel, "Close")};
    QVERIFY(!controls.contains(nullptr));
    for (QQuickItem* control : controls)
        QCOMPARE(QQmlProperty::read(control, "palette.link").value<QColor>(), before.color(QPalette::Highlight));

    const QPalette dark = darkPalette();
    QGuiApplication::setPalette(dark);
    for (QQuickItem* control : controls)
        QTRY_COMPARE(QQmlProperty::read(control, "palette.button").value<QColor>(), dark.color(QPalette::Button));
    QGuiApplication::setPalette(before);
    for (QQuickItem* control : controls)
        QTRY_COMPARE(QQmlProperty::read(control, "palette.button").value<QColor>(), before.color(QPalette::Button));
}

// The desktop takes the size it shows, drawn for that size rather than
// scaled from another.
void SceneTest::windowIconHasAPictureForEachSize()
{
    QList<QSize> expected;
    for (int size : {16, 32, 48, 64, 128, 256})
        expected << QSize(size, size);
    QList<QSize> sizes = AppIdentity::windowIcon().availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(sizes, expected);
}

KORV_WINDOW_TEST_MAIN(SceneTest)
#include "SceneTest.moc"
