// The main window over the real model: the status card from the game files
// on disk, Play through a real click, the banner after an import, and what a
// screen reader and the keyboard reach.
// The program runs a QGuiApplication: the test helpers must not take qApp
// for a QApplication.
#undef QT_WIDGETS_LIB
#include <QAccessible>
#include <QQmlListReference>
#include <QQmlProperty>
#include <QSet>
#include <QtTest>

#include "DarkPalette.h"
#include "OpenedUrls.h"
#include "WindowRig.h"
#include "core/gamedata/AppInfo.h"
#include "core/gamedata/Places.h"

using namespace korv;
using namespace korv::test;

namespace {

// Sends the click to the window rather than to the item, so Qt Quick delivers it by position: an
// item lying over the centre would get it instead.
void click(WindowRig& rig, QQuickItem* item)
{
    // Scene coordinates are the window's own. An untransformed 80 by 30 item at (100, 200) has its
    // centre at (40, 15) and is clicked at (140, 215).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(rig.window(), Qt::LeftButton, {}, centre.toPoint());
}

// The name a screen reader would be given. A null item, or one with no accessible interface, gives
// an empty string, so a test that finds nothing in focus fails on a comparison and not on a null
// pointer.
QString nameOf(QQuickItem* item)
{
    QAccessibleInterface* accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// Every object of the accessibility tree below root, with the interfaces
// of the controls among them.
void walk(QAccessibleInterface* root, QSet<QObject*>& reached, QList<QAccessibleInterface*>& controls)
{
    static const QSet<QAccessible::Role> controlRoles{
        QAccessible::Button,      QAccessible::Link,     QAccessible::CheckBox,
        QAccessible::RadioButton, QAccessible::ComboBox, QAccessible::EditableText,
        QAccessible::Slider,      QAccessible::SpinBox,  QAccessible::ButtonMenu};
    // An invisible element ends the branch: nothing below it is added to reached, and
    // textsUnreadable() relies on that set when it looks for text a screen reader misses.
    if (root->state().invisible)
        return;
    reached.insert(root->object());
    if (controlRoles.contains(root->role()))
        controls.append(root);
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface* child = root->child(i))
            walk(child, reached, controls);
    }
}

// One UTF-16 unit in U+E000 to U+F8FF, Unicode's private use area, where icon fonts put their
// pictures. Such a text has no words to read, so textsUnreadable() lets it pass.
bool isIconGlyph(const QString& text)
{
    return text.size() == 1 && text.at(0).unicode() >= 0xe000 && text.at(0).unicode() <= 0xf8ff;
}

bool showsText(const QQuickItem* item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput");
}

// Visible text items whose text the accessibility tree does not hold,
// neither as their own element nor as the name of a control around them.
QStringList textsUnreadable(QQuickItem* item, const QSet<QObject*>& reached, const QString& controlName = {})
{
    QStringList unreadable;
    // Opacity does not change isVisible(), so it is tested on its own. Qt Quick multiplies a
    // parent's opacity into its children, so the whole branch can be left out.
    if (!item->isVisible() || item->opacity() == 0)
        return unreadable;
    QString around = controlName;
    // The name of the nearest reached item replaces the one handed down, even when it is empty: a
    // text "Play" inside a button named "Play Korrath: Emberis" passes, while the same text in an
    // unnamed button is listed.
    if (reached.contains(item))
        around = nameOf(item);
    const QString text = showsText(item) ? item->property("text").toString() : QString();
    // A menu title's "&File" reads as "File": the mark only underlines its key.
    const QString shown = QString(text).replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    // A control's name may say more than its text ("Play Korrath: Emberis").
    if (!text.isEmpty() && !isIconGlyph(text) && !reached.contains(item) && !around.startsWith(shown))
        unreadable << text;
    for (QQuickItem* child : item->childItems())
        unreadable << textsUnreadable(child, reached, around);
    return unreadable;
}

}  // namespace

// Each test makes its own window, while the scratch folder and the list of opened addresses last
// for the whole object. Qt Test calls init() before every test function and every data row, which
// keeps one test's leftovers from the next.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void theCardFollowsTheGameFiles_data();
    void theCardFollowsTheGameFiles();
    void playStartsTheGameAndReadsPlayingWhileItRuns();
    void anImportEndsInABannerThatCloses();
    void theLinksOpenTheirAddresses();
    void everyControlHasANameAndEveryTextIsReadable();
    void theKeyboardReachesTheLinksTheCheckAndPlay();
    void theKeyboardStartsOnChooseWhenNothingIsReady();
    void controlsFollowAPaletteGivenWhileOpen();

private:
    std::filesystem::path file(const char* name) const { return scratch_ / name; }
    TempDir scratch_;
    OpenedUrls opened_;
};

void MainWindowTest::initTestCase() { QAccessible::setActive(true); }

void MainWindowTest::init()
{
    opened_.urls.clear();
    // An old record could satisfy the waits for "--game" at once, before the new game has written
    // a word. remove_all() accepts a path that does not exist.
    std::filesystem::remove_all(file("record"));
    qputenv("KORV_FAKE_GAME_RECORD", file("record").c_str());
    // The variable would otherwise stay set for the whole process once the Play test has set it.
    qunsetenv("KORV_FAKE_GAME_HOLD");
}

void MainWindowTest::theCardFollowsTheGameFiles_data()
{
    // anyFiles false means only a refresh, with the two lists ignored. With anyFiles true, an
    // empty sharedFiles stands for the layout's own default, not for no files; shown and absent
    // hold exact accessible names.
    QTest::addColumn<bool>("anyFiles");
    QTest::addColumn<std::vector<std::string>>("sharedFiles");
    QTest::addColumn<std::vector<std::string>>("titles");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    const QString pointAt = "Point Korrath Lumivar for Mac at your own copy of the Korrath Lumivar Collection: the "
                            "game's folder from Steam or the Halvard app (the one with a Data folder inside), copied "
                            "from a PC or a drive.";
    QStringList all;
    for (const std::string& name : GameFiles::required())
        all << QString::fromStdString(name);
    for (const std::string& name : GameFiles::optional())
        all << QString::fromStdString(name);
    // The two names that requiredFilesButTwo() leaves out. With 10 required files it returns 8, so
    // mid(8, 2) takes indexes 8 and 9, the last required ones, and stops before the optional
    // names.
    const QStringList lastTwo = all.mid(int(requiredFilesButTwo().size()), 2);

    using Names = std::vector<std::string>;
    QTest::newRow("nothing set up") << false << Names() << Names() << QStringList{"Not set up yet", pointAt}
                                    << QStringList{"Korrath: Emberis", "Korrath: Sylvane", "Play Korrath: Emberis",
                                                   "Almost ready"};
    // One title is laid out and two shared files are missing, so this row covers three states at
    // once: the card as a whole, a title that waits and a title that is not there.
    QTest::newRow("almost ready")
        << true << requiredFilesButTwo() << Names{"EM"}
        << QStringList{"Almost ready",
                       "Still needed: " + lastTwo.join(", ") + ". Add the Lumivar Collection's folder again.",
                       "Korrath: Emberis",
                       "Waiting for the shared files",
                       "Korrath: Sylvane",
                       "Not added: its files were not in the copy you added"}
        << QStringList{"Not set up yet", "Ready to play"};
    QTest::newRow("both ready") << true << Names() << Names{"EM", "SY"}
                                << QStringList{"Korrath: Emberis", "Korrath: Sylvane", "Ready to play"}
                                << QStringList{"Not set up yet", "Almost ready", "Waiting for the shared files"};
}

void MainWindowTest::theCardFollowsTheGameFiles()
{
    QFETCH(bool, anyFiles);
    using Names = std::vector<std::string>;
    QFETCH(Names, sharedFiles);
    QFETCH(Names, titles);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    WindowRig rig;
    QVERIFY(rig.open());
    if (anyFiles)
        QVERIFY(rig.layOutGameFiles(
            {.sharedFiles = sharedFiles.empty() ? std::nullopt : std::optional(sharedFiles), .titles = titles}));
    else
        QVERIFY(rig.refreshed());
    // Names are matched whole, so a button named "Play Korrath: Emberis" does not count as the
    // title "Korrath: Emberis".
    for (const QString& text : shown)
        QVERIFY2(rig.findByName(text), qPrintable(text));
    for (const QString& text : absent)
        QVERIFY2(!rig.findByName(text), qPrintable(text));
}

void MainWindowTest::playStartsTheGameAndReadsPlayingWhileItRuns()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.installGame());
    // The hold file and its variable must be there before the click, as the game gets its
    // environment when it starts. The file keeps it running while the checks below look at the
    // window.
    writeFile(file("hold"));
    qputenv("KORV_FAKE_GAME_HOLD", file("hold").c_str());
    // Each button's text reads "Play"; its name says which game it starts.
    const QList<QQuickItem*> buttons{rig.findByName("Play Korrath: Emberis"), rig.findByName("Play Korrath: Sylvane")};
    QVERIFY(buttons[0] && buttons[1]);
    QCOMPARE(buttons[0]->property("text").toString(), QString("Play"));
    QVERIFY(buttons[1]->isEnabled());

    click(rig, buttons[1]);
    // The game fills its record after it has made the file: wait for the words.
    QTRY_VERIFY(readFile(file("record")).find("--game\nSY\n") != std::string::npos);
    QQuickItem* playing = rig.findByName("Playing… Korrath: Sylvane");
    QVERIFY(playing);
    // The button is renamed in place, not replaced, so the pointers taken before the click still
    // serve for the checks after the game ends.
    QCOMPARE(playing, buttons[1]);
    QCOMPARE(playing->property("text").toString(), QString("Playing…"));
    QVERIFY(!playing->isEnabled());
    QVERIFY(!buttons[0]->isEnabled());
    QCOMPARE(nameOf(buttons[0]), QString("Play Korrath: Emberis"));

    // Without its hold file the game ends by itself; the model learns of that later, so the test
    // waits up to 10 seconds.
    std::filesystem::remove(file("hold"));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.model->gameRunning(), 10000);
    QVERIFY(!rig.findByName("Playing… Korrath: Sylvane"));
    QCOMPARE(nameOf(buttons[1]), QString("Play Korrath: Sylvane"));
    QVERIFY(buttons[0]->isEnabled() && buttons[1]->isEnabled());
}

void MainWindowTest::anImportEndsInABannerThatCloses()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    TempDir copy;
    makeCollection(copy.path());
    QSignalSpy messages(rig.model.get(), &AppModel::messageChanged);
    // The alerts shown, by name.
    static QStringList shown;
    // The list is static because the handler is a plain function pointer and its lambda can
    // capture nothing. Being static it also outlives the test, so it is emptied first.
    shown.clear();
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        QAccessibleInterface* accessible = event->accessibleInterface();
        if (event->type() == QAccessible::ObjectShow && accessible->role() == QAccessible::AlertMessage)
            shown << accessible->text(QAccessible::Name);
    });
    rig.model->add({fileUrl(copy.path())});
    QTRY_VERIFY_WITH_TIMEOUT(rig.model->message(), 60000);
    QAccessible::installUpdateHandler(nullptr);

    const QString text = "Added: Emberis, Sylvane. Ready to play.";
    QCOMPARE(rig.model->message()->text, text);
    QVERIFY(rig.findByName(text));
    // An alert a screen reader reads out as it appears.
    QQuickItem* banner = rig.findByName(text);
    QCOMPARE(QAccessible::queryAccessibleInterface(banner)->role(), QAccessible::AlertMessage);
    QCOMPARE(shown, QStringList{text});
    QQuickItem* close = rig.findByName("Close Message");
    QVERIFY(close);
    click(rig, close);
    QVERIFY(!rig.model->message());
    QVERIFY(!rig.findByName(text));
    QVERIFY(!rig.findByName("Close Message"));
}

void MainWindowTest::theLinksOpenTheirAddresses()
{
    WindowRig rig;
    QVERIFY(rig.open());
    struct Link {
        QString name, toolTip;
        std::string address;
    };
    const QList<Link> links{
        {"korrathlumivar.app", "Open the Quillmoor website in your browser", AppInfo::website()},
        {"Discord", "Join the Quillmoor Discord for help and news", AppInfo::discord()},
        {"Support on Ko-fi", "Leave an optional donation on Ko-fi. It does not unlock anything.", AppInfo::kofi()},
    };
    for (const Link& link : links) {
        QQuickItem* item = rig.findByName(link.name);
        QVERIFY2(item, qPrintable(link.name));
        QCOMPARE(QAccessible::queryAccessibleInterface(item)->text(QAccessible::Description), link.toolTip);
        QCOMPARE(QAccessible::queryAccessibleInterface(item)->role(), QAccessible::Link);
        click(rig, item);
        // takeFirst() needs a list that is not empty, and by emptying it again lets the next link
        // expect a count of 1 too.
        QCOMPARE(opened_.urls.size(), 1);
        QCOMPARE(opened_.urls.takeFirst(), QUrl(QString::fromStdString(link.address)));
    }
}

void MainWindowTest::everyControlHasANameAndEveryTextIsReadable()
{
    WindowRig rig;
    QVERIFY(rig.open());
    // The steps up to the message put many kinds of text on screen at once: a title that waits,
    // one that is missing, an update line with a result and a banner with its Close button.
    QVERIFY(rig.layOutGameFiles({.sharedFiles = requiredFilesButTwo(), .titles = {"EM"}}));
    QVERIFY(rig.updatesChecked());
    TempDir copy;
    makeCollection(copy.path(), {.sharedFiles = requiredFilesButTwo()});
    rig.model->add({fileUrl(copy.path())});
    QTRY_VERIFY_WITH_TIMEOUT(rig.model->message(), 60000);

    QSet<QObject*> reached;
    QList<QAccessibleInterface*> controls;
    walk(QAccessible::queryAccessibleInterface(rig.window()), reached, controls);
    QVERIFY(controls.size() >= 7);  // three links, the check, two Play buttons, Close
    for (QAccessibleInterface* control : controls)
        QVERIFY2(!control->text(QAccessible::Name).isEmpty(), control->object()->metaObject()->className());
    const QStringList unreadable = textsUnreadable(rig.window()->contentItem(), reached);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(" | ")));

    // The update line is one element that holds its items.
    QAccessibleInterface* check = QAccessible::queryAccessibleInterface(rig.findByName("Check for Updates"));
    QVERIFY(check);
    QAccessibleInterface* line = check->parent();
    QVERIFY(line);
    QCOMPARE(line->role(), QAccessible::Grouping);
    QCOMPARE(line->text(QAccessible::Name), QString("Updates"));
    QStringList held;
    for (int i = 0; i < line->childCount(); ++i) {
        if (!line->child(i)->state().invisible)
            held << line->child(i)->text(QAccessible::Name);
    }
    // The rig's feed address refuses the connection, so the finished check reads as a failure. The
    // list is compared in tree order.
    QCOMPARE(held, (QStringList{"Check for Updates", "Couldn’t check"}));
}

void MainWindowTest::theKeyboardReachesTheLinksTheCheckAndPlay()
{
    WindowRig rig;
    // Installed before the window opens, so that a title is already playable when the first focus
    // is chosen.
    QVERIFY(rig.installGame());
    QVERIFY(rig.open());
    QVERIFY(rig.updatesChecked());
    rig.window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(rig.window()));

    // The keyboard starts on the first title's Play, and Tab goes round
    // every control back to it.
    QTRY_COMPARE(nameOf(rig.window()->activeFocusItem()), QString("Play Korrath: Emberis"));
    QStringList order;
    QList<QQuickItem*> stops;
    // Eight stops from the first Play: seven other controls and then the same Play again, which
    // shows that the round is closed.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(rig.window(), Qt::Key_Tab);
        stops << rig.window()->activeFocusItem();
        order << nameOf(stops.last());
    }
    QCOMPARE(order, (QStringList{"Play Korrath: Sylvane", "Choose…", "Maintenance", "korrathlumivar.app", "Discord",
                                 "Support on Ko-fi", "Check for Updates", "Play Korrath: Emberis"}));
    // order and stops share their indexes: "Discord" is at 4 in both. The comparison above has
    // proved that each name used here is present, so indexOf() cannot give -1.
    const auto stop = [&](const QString& name) { return stops.at(order.indexOf(name)); };

    // Return on a link, Space on another, Return on the check, Space on Play.
    stop("korrathlumivar.app")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(rig.window(), Qt::Key_Return);
    stop("Discord")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(rig.window(), Qt::Key_Space);
    QCOMPARE(opened_.urls, (QList<QUrl>{QUrl(QString::fromStdString(AppInfo::website())),
                                        QUrl(QString::fromStdString(AppInfo::discord()))}));

    auto* updates = rig.window()->findChild<QObject*>("updateStatus")->property("updates").value<AppUpdateModel*>();
    // Made before the key press, because a spy records only signals sent after it exists. It is
    // read straight afterwards, so the status must change within the press itself.
    QSignalSpy checks(updates, &AppUpdateModel::statusChanged);
    stop("Check for Updates")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(rig.window(), Qt::Key_Return);
    QVERIFY(!checks.isEmpty());

    // Return and Enter press a standard button too, as Space does.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        stop("Choose…")->forceActiveFocus(Qt::TabFocusReason);
        const qsizetype asked = rig.dialog->asked.size();
        QTest::keyClick(rig.window(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(rig.dialog->asked.size(), asked + 1);
    }

    stop("Play Korrath: Emberis")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(rig.window(), Qt::Key_Space);
    // The game fills its record after it has made the file: wait for the words.
    QTRY_VERIFY(readFile(file("record")).find("--game\nEM\n") != std::string::npos);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.model->gameRunning(), 10000);
}

// The counterpart of the test above: with no game files, no Play can take the first focus and it
// falls to Choose….
void MainWindowTest::theKeyboardStartsOnChooseWhenNothingIsReady()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    QTRY_COMPARE(nameOf(rig.window()->activeFocusItem()), QString("Choose…"));
}

// A palette the desktop gives while the window is open reaches its
// controls, enabled and disabled, in the window and in its menus.
void MainWindowTest::controlsFollowAPaletteGivenWhileOpen()
{
    // Kept to be put back at the end: the palette belongs to the application, not to this window.
    const QPalette before = QGuiApplication::palette();
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.menusMade());
    QQuickItem* button = rig.findByName("Maintenance");
    QVERIFY(button);
    const QObject* menu = QQmlListReference(rig.window()->property("menuBar").value<QObject*>(), "menus").at(0);
    const QPalette dark = darkPalette();
    // If both palettes had the same button colour, the wait below would pass without any change
    // having arrived.
    QVERIFY(dark.color(QPalette::Button) != before.color(QPalette::Button));

    QGuiApplication::setPalette(dark);
    // QQmlProperty follows the dotted path into the grouped palette, which QObject::property()
    // does not. Only this first read waits; once the new colour is in, the others are expected
    // with it.
    QTRY_COMPARE(QQmlProperty::read(button, "palette.button").value<QColor>(), dark.color(QPalette::Button));
    QCOMPARE(QQmlProperty::read(button, "palette.disabled.buttonText").value<QColor>(),
             dark.color(QPalette::Disabled, QPalette::ButtonText));
    QCOMPARE(QQmlProperty::read(menu, "palette.window").value<QColor>(), dark.color(QPalette::Window));
    QGuiApplication::setPalette(before);
    QTRY_COMPARE(QQmlProperty::read(button, "palette.button").value<QColor>(), before.color(QPalette::Button));
}

KORV_WINDOW_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
