// The sources section, the drop zone, the maintenance menu and the removal
// confirmation in the real window over the real model.
#include <sys/stat.h>

#include <atomic>

#include <QAccessible>
#include <QColor>
#include <QGuiApplication>
#include <QJSValue>
#include <QPalette>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QtTest>

#include "ImportSupport.h"
#include "SourcesRig.h"
#include "core/finder/CopyFinder.h"
#include "core/gamedata/Places.h"
#include "core/system/UserFolders.h"

using namespace korv;
using namespace korv::test;

namespace {

// What the model's status reads straight after a drop, before anything is copied.
const QString looking = QStringLiteral("Looking for the Lumivar Collection…");
const QString cancelled =
    QStringLiteral("The import was cancelled. What was copied is kept; add the game again to finish.");
const QString steamTitle = QStringLiteral("Sign in with Steam…");
// The empty string stands for the separator: menuEntriesInOrder adds an empty string wherever it
// meets one.
const QStringList menuEntries{"Keep Game Files On…",
                              "Show Game Files in File Manager",
                              "Show Saved Games in File Manager",
                              "Show Logs in File Manager",
                              "",
                              "Remove Copied Game Files…"};

// A colour of the theme, by its name.
QColor themeColour(const WindowRig& rig, const char* name)
{
    // Theme is a name of the QML module, so a small QML object is compiled to hand it over to C++.
    // When that object or the theme is missing, the result is an invalid colour, which equals any
    // other invalid colour.
    QQmlComponent component(rig.engine());
    component.setData("import QtQml\nimport KorrathLumivar\nQtObject { readonly property QtObject theme: Theme }",
                      QUrl());
    const std::unique_ptr<QObject> reader(component.create());
    QObject* theme = reader ? reader->property("theme").value<QObject*>() : nullptr;
    return theme ? theme->property(name).value<QColor>() : QColor();
}

// The theme's accent as it reads on the window: the palette's highlight,
// deepened for legibility.
QColor accent(const WindowRig& rig) { return themeColour(rig, "link"); }

QColor borderColour(const WindowRig& rig)
{
    // Looked up with findObject and not find, as the border need not be an item: a path would fail
    // the cast to QQuickItem.
    QObject* border = findObject(rig, QStringLiteral("dropZoneBorder"));
    return border ? border->property("strokeColor").value<QColor>() : QColor();
}

// Needs an open window, since the zone is used without a null check. The centre is worked out on
// each call and so follows the layout.
QPointF zoneCentre(const WindowRig& rig) { return centreOf(find(rig, QStringLiteral("dropZone"))); }

// A drag that enters the drop zone and drops there.
void dropOnZone(const WindowRig& rig, const QList<QUrl>& urls)
{
    // Both events are delivered before this returns. Whatever the drop sets going has begun by
    // then, and the tests read the model's status on their next line.
    Drag drag(rig.window(), urls);
    drag.enter(zoneCentre(rig));
    drag.drop(zoneCentre(rig));
}

// A missing object counts as not visible, so a test that needs the object to exist has to look for
// it separately.
bool visible(const WindowRig& rig, const QString& objectName)
{
    const QQuickItem* item = find(rig, objectName);
    return item && item->isVisible();
}

QString statusLine(const WindowRig& rig)
{
    // Reads the text the window shows, not the model's status, so a comparison covers the binding
    // between them.
    return find(rig, QStringLiteral("busyStatus"))->property("text").toString();
}

// The URLs of a list that came from the views.
QList<QUrl> urlsOf(QVariant list)
{
    // A list passed by a QML signal can arrive as a JavaScript value wrapped in the variant; it
    // has to be unwrapped before toList sees its elements.
    if (list.canConvert<QJSValue>())
        list = list.value<QJSValue>().toVariant();
    QList<QUrl> urls;
    for (const QVariant& each : list.toList())
        urls << each.toUrl();
    return urls;
}

bool waitForMessage(WindowRig& rig)
{
    // The spy notices only changes from here on. Where the message may have come already, the
    // caller must look at the model first, or this waits a full minute for a signal that is over.
    // A change that clears the message gives false.
    QSignalSpy spy(rig.model.get(), &AppModel::messageChanged);
    return spy.wait(60000) && rig.model->message();
}

// Waits until the model's busy line reads text.
bool waitForStatus(WindowRig& rig, const QString& text)
{
    // Each turn waits for one further change of the status. An empty status means that the work
    // has ended without showing the text, and the loop gives up there instead of waiting out the
    // minute.
    QSignalSpy spy(rig.model.get(), &AppModel::statusChanged);
    while (rig.model->status() != text) {
        if (!rig.model->status() || !spy.wait(60000))
            return false;
    }
    return true;
}

// While it lives, the stand-in game runs for the given title.
class RunningGame {
public:
    explicit RunningGame(WindowRig& rig) : rig_(rig)
    {
        writeFile(hold_);
        qputenv("KORV_FAKE_GAME_HOLD", QByteArray::fromStdString(hold_.string()));
        rig_.model->play(QStringLiteral("EM"));
    }
    ~RunningGame()
    {
        std::filesystem::remove(hold_);
        QSignalSpy ended(rig_.model.get(), &AppModel::gameRunningChanged);
        if (rig_.model->gameRunning())
            ended.wait(10000);
        qunsetenv("KORV_FAKE_GAME_HOLD");
    }

private:
    // A reference only: the rig has to outlive this object, whose destructor still uses the model.
    WindowRig& rig_;
    TempDir folder_;
    // Built from folder_, so it must stay declared after it; members are initialised in the order
    // of their declaration.
    std::filesystem::path hold_ = folder_ / "hold";
};

// The mode is set with chmod after writing, so the umask does not cut it: 0755 gives a program
// that can be run, 0644 one that cannot.
std::filesystem::path writeProgram(const std::filesystem::path& path, mode_t mode)
{
    writeFile(path, "#!/bin/sh\n");
    chmod(path.c_str(), mode);
    return path;
}

// Steam's first library in the isolated home.
std::filesystem::path steamGames() { return UserFolders::home() / ".local/share/Steam/steamapps/common"; }

// A complete collection where the rig's copy search looks, by its real path.
std::filesystem::path copyFoundAt(const std::filesystem::path& root, const CollectionLayout& layout = {})
{
    // The collection is made first, since canonical throws for a path that does not exist. The
    // resolved path is what offerFor needs to match the line in the window.
    makeCollection(root, layout);
    return std::filesystem::canonical(root);
}

QString offerFor(const std::filesystem::path& copy) { return "Found a copy in " + pathText(copy) + "."; }

// The copy search of the rig, telling the test while it runs.
struct WatchedSearch {
    // Atomic, because the search sets them beside the window while the test reads them. running is
    // cleared before ended is set, so a search is over once ended reads true. ended is not reset,
    // so it tells that some search has finished, not that the latest one has.
    std::atomic<bool> running = false;
    std::atomic<bool> ended = false;

    static AppModel::CopySearch over(const std::shared_ptr<WatchedSearch>& watched)
    {
        // The lambda holds its own share of the flags, so they live on even if a search finishes
        // after the test has let go of them. The isolated search is built once, here, and called
        // on each run.
        return [watched, search = isolatedCopySearch()] {
            watched->running = true;
            std::vector<FoundCopy> found = search();
            watched->running = false;
            watched->ended = true;
            return found;
        };
    }
};

std::vector<std::string> keysOf(const QStringList& titles)
{
    std::vector<std::string> keys;
    for (const QString& title : titles)
        keys.push_back(title.toStdString());
    return keys;
}

}  // namespace

// Qt Test runs each private slot as a test, apart from a few reserved names. A slot ending in
// _data fills a table, and the slot without that ending then runs once for each row. The tests
// that show a window open their own rig, so the model's state does not pass from one to the next;
// the folders on disk can, and cleanup removes them.
class SourcesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void headingFollowsTheState();
    void dragTurnsTheBorder();
    void dragWithoutFilesIsNotTaken();
    void dropForwardsLocalFilesOnce_data();
    void dropForwardsLocalFilesOnce();
    void dropImportsFromTheFirstCollection();
    void busyWhileImporting();
    void busyWhileMoving();
    void steamButton_data();
    void steamButton();
    void steamButtonAppearsOnceTheToolIsThere();
    void controlsDisabledWhileTheGameRuns();
    void playWaitsWhileAnImportOrAMoveRuns();
    void theKeyboardMovesOnWhenItsControlGoes();
    void anImportThatFailsEndsInAnErrorBanner();
    void theFinderSearchesEveryDriveFolder();
    void menuEntriesInOrder();
    void menuDisabledWhileImporting();
    void menuReachedByKeyboard();
    void menuRevealsFolders_data();
    void menuRevealsFolders();
    void showGameFilesFollowsANewLocation();
    void removalCancelled_data();
    void removalCancelled();
    void removalConfirmed();
    void foundCopyOfferedAndAdded();
    void foundCopyNotOffered_data();
    void foundCopyNotOffered();
    void foundCopyWaitsWhileTheGameRuns();
    void answersWhileSearchingAHugeHome();
};

void SourcesWindowTest::cleanup()
{
    // Runs after each test and each row, also after a failed one, when the test's local objects
    // are already gone. A copy left in either folder would be offered in the next test's window. A
    // folder that was never made is no error for remove_all.
    std::filesystem::remove_all(drivesFolder());
    std::filesystem::remove_all(UserFolders::home() / ".local/share/Steam");
}

void SourcesWindowTest::headingFollowsTheState()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.findByName("Your game files"));
    // A heading, as a screen reader lists them.
    QCOMPARE(QAccessible::queryAccessibleInterface(rig.findByName("Your game files"))->role(), QAccessible::Heading);
    // The rig installs the game under the open window, so the heading has to change in place,
    // without a restart.
    QVERIFY(rig.installGame());
    QVERIFY(rig.findByName("Add game files"));
    QVERIFY(!rig.findByName("Your game files"));
}

void SourcesWindowTest::dragTurnsTheBorder()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    const QColor idle = borderColour(rig);
    // The inequality comes first for a reason: if both colours could not be read, they would be
    // two equal invalid colours, and the later comparisons would pass without showing anything.
    QVERIFY(idle != accent(rig));
    QCOMPARE(idle, themeColour(rig, "dropZoneIdleBorder"));

    // An empty folder will do, as the border is to answer to a local URL in the drag and not to
    // what the folder holds.
    TempDir folder;
    Drag drag(rig.window(), {fileUrl(folder.path())});
    drag.enter(zoneCentre(rig));
    QCOMPARE(borderColour(rig), accent(rig));
    drag.move(zoneCentre(rig) + QPointF(10, 10));
    QCOMPARE(borderColour(rig), accent(rig));
    drag.leave();
    QCOMPARE(borderColour(rig), idle);

    // The same drag comes back after leaving. This time it ends with the drop alone, with no leave
    // event after it, and the border must still go back to idle.
    drag.enter(zoneCentre(rig));
    QCOMPARE(borderColour(rig), accent(rig));
    drag.drop(zoneCentre(rig));
    QCOMPARE(borderColour(rig), idle);
}

void SourcesWindowTest::dragWithoutFilesIsNotTaken()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    const QColor idle = borderColour(rig);
    // The old string form of the signal is needed, since dropped is reached here through a plain
    // QQuickItem and has no C++ member to point to.
    QSignalSpy dropped(find(rig, "dropZone"), SIGNAL(dropped(QVariant)));

    Drag drag(rig.window(), QStringLiteral("just some text"));
    drag.enter(zoneCentre(rig));
    QCOMPARE(borderColour(rig), idle);
    // The drop is sent although the zone did not take the drag, which shows that nothing gets
    // through even then.
    drag.drop(zoneCentre(rig));
    QCOMPARE(dropped.count(), 0);
    QVERIFY(!rig.model->status());
}

void SourcesWindowTest::dropForwardsLocalFilesOnce_data()
{
    // "@1" becomes the folder "1" in a temporary folder, while other strings are used as URLs as
    // they are. In the second row "@1" and "@2" are forwarded and the web address between them is
    // left out, which makes 2.
    QTest::addColumn<QStringList>("dropped");  // "@" stands for a local folder
    QTest::addColumn<int>("forwarded");
    QTest::newRow("several folders") << QStringList{"@1", "@2", "@3"} << 3;
    QTest::newRow("folders around a web address") << QStringList{"@1", "https://example.com/copy", "@2"} << 2;
    QTest::newRow("a web address") << QStringList{"https://example.com/copy"} << 0;
    QTest::newRow("nothing") << QStringList{} << 0;
}

void SourcesWindowTest::dropForwardsLocalFilesOnce()
{
    QFETCH(QStringList, dropped);
    QFETCH(int, forwarded);
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    TempDir folders;
    QList<QUrl> urls, expected;
    for (const QString& item : dropped) {
        if (!item.startsWith('@')) {
            urls << QUrl(item);
            continue;
        }
        // The folder has to exist on disk, so it is made here; mid(1) drops the "@" from the name.
        const auto folder = folders / item.mid(1).toStdString();
        std::filesystem::create_directories(folder);
        urls << fileUrl(folder);
        expected << fileUrl(folder);
    }
    // Checks the table against itself: the number given in the row must match the count of its "@"
    // items.
    QCOMPARE(expected.size(), forwarded);
    QSignalSpy droppedSignal(find(rig, "dropZone"), SIGNAL(dropped(QVariant)));
    // Set up before the drop, so that it also catches changes the model makes while the drop is
    // being handled.
    ChangeRecorder changes(*rig.model);

    dropOnZone(rig, urls);

    // One signal is expected in each row, even where nothing local was dropped. It then carries an
    // empty list, and the model must not change at all.
    QCOMPARE(droppedSignal.count(), 1);
    QCOMPARE(urlsOf(droppedSignal.first().first()), expected);
    if (expected.isEmpty()) {
        QCOMPARE(changes.emitted(), QStringList());
        return;
    }
    // Read without waiting: the busy line has to be up by the time the drop returns.
    QCOMPARE(rig.model->status(), std::optional(looking));
    QVERIFY(waitForMessage(rig));
    // The folders are empty, so an error is the right end here. It shows that the import really
    // ran on them.
    QCOMPARE(rig.model->message()->kind, Message::Kind::Error);
}

// The importer takes the first folder that holds a collection: what it adds
// shows that the drop's folders reached the model in their order.
void SourcesWindowTest::dropImportsFromTheFirstCollection()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    TempDir folders;
    std::filesystem::create_directories(folders / "empty");
    // With the order kept, the empty folder is passed over and "emberis" is taken before "both",
    // so the message names Emberis alone. Had the order been turned round, "both" would come first
    // and Sylvane would be named too.
    makeCollection(folders / "emberis", {.titles = {"EM"}});
    makeCollection(folders / "both");

    dropOnZone(rig, {fileUrl(folders / "empty"), QUrl("https://example.com/copy"), fileUrl(folders / "emberis"),
                     fileUrl(folders / "both")});
    QVERIFY(waitForMessage(rig));

    QCOMPARE(rig.model->message()->text, QString("Added: Emberis. Ready to play."));
}

void SourcesWindowTest::busyWhileImporting()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    TempDir copy;
    // 96 MiB in one file make the copy last long enough for the tests to look at the window while
    // that file's name is in the busy line.
    makeCollectionWithLongName(copy.path(), 96ll << 20);
    QVERIFY(rig.findByName("Choose…"));

    dropOnZone(rig, {fileUrl(copy.path())});

    // No fraction known yet: the spinner.
    QVERIFY(visible(rig, "busyContent"));
    // These checks come before any wait for a further status, while the model is still looking and
    // has no progress to show.
    QVERIFY(visible(rig, "busySpinner"));
    QVERIFY(!visible(rig, "busyBar"));
    QCOMPARE(statusLine(rig), looking);
    QVERIFY(!rig.findByName("Choose…"));
    // The card says that the game files are being set up.
    QVERIFY(rig.findByName("Setting up the game files…"));
    QVERIFY(!rig.findByName("Not set up yet"));

    // A fraction: the bar, and the long name on one line, cut in the middle.
    QVERIFY(waitForStatus(rig, "Copying " + longClassicName));
    QVERIFY(!visible(rig, "busySpinner"));
    QVERIFY(visible(rig, "busyBar"));
    QCOMPARE(find(rig, "busyBar")->property("value").toDouble(), *rig.model->progress());
    QQuickItem* status = find(rig, "busyStatus");
    QCOMPARE(status->property("text").toString(), "Copying " + longClassicName);
    // The three belong together: the text is cut, it stays on one line instead of wrapping, and
    // the cut is in the middle, so the start and the end of the file name can still be read.
    QVERIFY(status->property("truncated").toBool());
    QCOMPARE(status->property("lineCount").toInt(), 1);
    QCOMPARE(status->property("elide").toInt(), int(Qt::ElideMiddle));
    QVERIFY(status->width() < find(rig, "dropZone")->width());
    // Under it, how much of how much.
    QVERIFY(visible(rig, "busyDetail"));
    QCOMPARE(find(rig, "busyDetail")->property("text").toString(), rig.model->progressDetail());
    QVERIFY2(rig.model->progressDetail().contains(" GB"), qPrintable(rig.model->progressDetail()));

    QQuickItem* cancel = rig.findByName("Cancel");
    QVERIFY(cancel && cancel->isEnabled());
    // Cancelling has two stages. The line changes with the click itself, but the import ends
    // later, and only then does the message come and the busy content go.
    click(rig.window(), cancel);
    QCOMPARE(statusLine(rig), QString("Cancelling…"));
    QVERIFY(waitForMessage(rig));
    QCOMPARE(rig.model->message()->text, cancelled);
    QVERIFY(!visible(rig, "busyContent"));
    QVERIFY(rig.findByName("Choose…"));
}

// The move itself is quick; what the window shows is taken the moment the
// busy line goes up.
void SourcesWindowTest::busyWhileMoving()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.installGame());
    TempDir parent;
    // The answer the rig's dialog gives when the menu entry asks for a folder; it must be set
    // before the entry is chosen.
    rig.dialog->answer = fileUrl(parent.path());
    // Each default is the opposite of what is expected, bar being true and the others false. If
    // the slot below never ran, the checks at the end would fail.
    struct Seen {
        bool content = false, spinner = false, bar = true, cancel = false;
        QString status;
    } seen;
    // The slot runs within the signal's emission. A wait such as waitForStatus looks only after
    // events have been handled, and by then so quick a move could be over.
    QObject::connect(rig.model.get(), &AppModel::statusChanged, [&] {
        if (rig.model->status() != QString("Moving the game files…"))
            return;
        QQuickItem* cancel = rig.findByName("Cancel");
        seen = {visible(rig, "busyContent"), visible(rig, "busySpinner"), visible(rig, "busyBar"),
                cancel && cancel->isEnabled(), statusLine(rig)};
    });

    QVERIFY(chooseMaintenanceEntry(rig, "Keep Game Files On…"));
    // The move can finish while chooseMaintenanceEntry still waits for the menu to close. The
    // message is then already there, and waiting for it to change would fail.
    if (!rig.model->message())
        QVERIFY(waitForMessage(rig));

    // The files go into a folder named Game inside the chosen one, not into the chosen folder
    // itself.
    QCOMPARE(rig.model->message()->text,
             "The game files are now in " + QString::fromStdString((parent / "Game").string()) + ".");
    QVERIFY(seen.content);
    QVERIFY(seen.spinner);
    QVERIFY(!seen.bar);
    QVERIFY(seen.cancel);
    QCOMPARE(seen.status, QString("Moving the game files…"));
    QVERIFY(!visible(rig, "busyContent"));
}

void SourcesWindowTest::steamButton_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("offered");
    // The third row sets an existing file without the run bit against the first: being there is
    // not enough for the button to be offered. The mode of the missing file is not used.
    QTest::newRow("an executable") << true << 0755 << true;
    QTest::newRow("a missing file") << false << 0 << false;
    QTest::newRow("a file without the run bit") << true << 0644 << false;
}

void SourcesWindowTest::steamButton()
{
    QFETCH(bool, exists);
    QFETCH(int, mode);
    QFETCH(bool, offered);
    TempDir tools;
    const auto program = tools / "DepotDownloader";
    if (exists)
        writeProgram(program, static_cast<mode_t>(mode));
    // Made before the rig, so the window finds the variable set when it opens, and destroyed after
    // it, so the variable holds until the window is gone.
    DownloaderSetting setting(program);
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());

    QQuickItem* button = rig.findByName(steamTitle);
    QCOMPARE(button != nullptr, offered);
    // Without the tool, one caption line says what the download needs.
    const QQuickItem* needs = find(rig, "steamNeedsTool");
    QVERIFY(needs);
    QCOMPARE(needs->isVisible(), !offered);
    QCOMPARE(needs->property("text").toString(),
             QString("Downloading from Steam needs DepotDownloader on the PATH, or its path in KORV_DEPOTDOWNLOADER."));
    // The comparison above has already failed if the button was expected, so only the rows without
    // one end here.
    if (!button)
        return;
    QVERIFY(button->isEnabled());
    QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description),
             QString("Download your own copy from your Steam account, signing in with the Steam app on your phone"));
    click(rig.window(), button);
    QVERIFY(rig.model->steamShown());
}

// The tool is looked for again when the window changes, not only at start.
void SourcesWindowTest::steamButtonAppearsOnceTheToolIsThere()
{
    TempDir tools;
    const auto program = tools / "DepotDownloader";
    // The variable names a path where there is no file yet, so the window has to start without the
    // button.
    DownloaderSetting setting(program);
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    QVERIFY(!rig.findByName(steamTitle));

    // Writing the program alone tells the window nothing. The drop of an empty folder gives the
    // model something to do, and when it has ended in a message the tool must have been found.
    writeProgram(program, 0755);
    TempDir empty;
    dropOnZone(rig, {fileUrl(empty.path())});
    QVERIFY(waitForMessage(rig));
    QVERIFY(rig.findByName(steamTitle));
    QVERIFY(!find(rig, "steamNeedsTool")->isVisible());
}

void SourcesWindowTest::controlsDisabledWhileTheGameRuns()
{
    TempDir tools;
    // The Steam button exists only when the tool can be run. Without this setting the loops below
    // would have no button to ask.
    DownloaderSetting setting(writeProgram(tools / "DepotDownloader", 0755));
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.installGame());
    const QStringList controls{"Choose…", steamTitle, "Maintenance"};
    // First all three must be enabled, so that their being disabled further down can be put down
    // to the running game.
    for (const QString& name : controls)
        QVERIFY2(rig.findByName(name)->isEnabled(), qPrintable(name));
    {
        RunningGame game(rig);
        QVERIFY(rig.model->gameRunning());
        for (const QString& name : controls)
            QVERIFY2(!rig.findByName(name)->isEnabled(), qPrintable(name));
        click(rig.window(), rig.findByName("Maintenance"));
        // The menu is made when it first opens: none opens here.
        const QObject* menu = findObject(rig, "maintenanceMenu");
        QVERIFY(!menu || !menu->property("visible").toBool());
    }
    for (const QString& name : controls)
        QVERIFY2(rig.findByName(name)->isEnabled(), qPrintable(name));
}

// Both titles stay ready in the model while the game files are copied or
// moved: only the busy line keeps Play from starting them.
void SourcesWindowTest::playWaitsWhileAnImportOrAMoveRuns()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.installGame());
    const QStringList plays{"Play Korrath: Emberis", "Play Korrath: Sylvane"};
    // A title counts as enabled when either the item or its accessible state says so. An empty
    // list therefore means that Play is shut to the mouse and to assistive tools alike.
    const auto playEnabled = [&] {
        QStringList enabled;
        for (const QString& name : plays) {
            QQuickItem* play = rig.findByName(name);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(play);
            if (play && (play->isEnabled() || !accessible->state().disabled))
                enabled << name;
        }
        return enabled;
    };
    QCOMPARE(playEnabled(), plays);

    TempDir copy;
    makeCollectionWithLongName(copy.path(), 96ll << 20);
    dropOnZone(rig, {fileUrl(copy.path())});
    QVERIFY(waitForStatus(rig, "Copying " + longClassicName));
    QCOMPARE(rig.model->property("ready").toStringList().size(), 2);
    QCOMPARE(playEnabled(), QStringList());
    rig.model->cancelImport();
    QVERIFY(waitForMessage(rig));
    QCOMPARE(playEnabled(), plays);

    TempDir parent;
    rig.dialog->answer = fileUrl(parent.path());
    // Starts with both titles, so the comparison with an empty list fails if the slot never sees
    // the move.
    QStringList duringMove = plays;
    QObject::connect(rig.model.get(), &AppModel::statusChanged, [&] {
        if (rig.model->status() == QString("Moving the game files…"))
            duringMove = playEnabled();
    });
    QVERIFY(chooseMaintenanceEntry(rig, "Keep Game Files On…"));
    // The message of the cancelled import may still be up, so its mere presence proves nothing
    // here. The text tells whether the move has already reported its end.
    if (!rig.model->message() || !rig.model->message()->text.startsWith("The game files are now in"))
        QVERIFY(waitForMessage(rig));
    QCOMPARE(duringMove, QStringList());
    QCOMPARE(playEnabled(), plays);
}

// Choose… goes while an import runs, Cancel when it ends: the keyboard
// stays on a control the user sees.
void SourcesWindowTest::theKeyboardMovesOnWhenItsControlGoes()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    // An item gets the active focus only in an active window, so the test waits for that before it
    // gives Choose… the focus.
    rig.window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(rig.window()));
    QQuickItem* choose = rig.findByName("Choose…");
    choose->forceActiveFocus(Qt::TabFocusReason);
    // Being focused is not enough: the item must also be visible, enabled and a stop for the Tab
    // key, or the user could not see where the keyboard is.
    const auto onAShownControl = [&] {
        const QQuickItem* focused = rig.window()->activeFocusItem();
        return focused && focused->isVisible() && focused->isEnabled() && focused->activeFocusOnTab();
    };

    TempDir copy;
    makeCollectionWithLongName(copy.path(), 96ll << 20);
    dropOnZone(rig, {fileUrl(copy.path())});
    QVERIFY(waitForStatus(rig, "Copying " + longClassicName));
    QVERIFY(!choose->isVisible());
    QVERIFY(onAShownControl());
    // The focus is put on the next control to go. The import is then cancelled through the model,
    // so no click or key press moves the focus and the window has to do it.
    rig.findByName("Cancel")->forceActiveFocus(Qt::TabFocusReason);
    rig.model->cancelImport();
    QVERIFY(waitForMessage(rig));
    QTRY_VERIFY(onAShownControl());
}

// The banner tells a failure from a result: to the eye and to a screen reader.
void SourcesWindowTest::anImportThatFailsEndsInAnErrorBanner()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    TempDir notACopy;
    dropOnZone(rig, {fileUrl(notACopy.path())});
    QVERIFY(waitForMessage(rig));
    QCOMPARE(rig.model->message()->kind, Message::Kind::Error);
    const QString text = rig.model->message()->text;
    // The prefix belongs to the banner's name only; the model's text comes without it.
    QQuickItem* banner = rig.findByName("Error: " + text);
    QVERIFY2(banner, qPrintable(text));
    QCOMPARE(QAccessible::queryAccessibleInterface(banner)->role(), QAccessible::AlertMessage);
    QCOMPARE(banner->property("messageColor").value<QColor>(), themeColour(rig, "red"));
}

// The drives the finder searches: those mounted by udisks under both of
// its folders, the older one and the one of today's desktops.
void SourcesWindowTest::theFinderSearchesEveryDriveFolder()
{
    // A fixed name makes the expected paths the same on each machine. The variable is put back
    // before the comparison, because a failing QCOMPARE returns at once and would leave "ana" set
    // for the tests that follow.
    const QByteArray user = qgetenv("USER");
    qputenv("USER", "ana");
    const CopyFinder::Setting setting = CopyFinder::settingForThisUser(Places::gameFolder());
    qputenv("USER", user);
    QCOMPARE(setting.driveFolders, (std::vector<std::filesystem::path>{"/media/ana", "/run/media/ana"}));
}

void SourcesWindowTest::menuEntriesInOrder()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    click(rig.window(), rig.findByName("Maintenance"));
    QObject* menu = findObject(rig, "maintenanceMenu");
    QVERIFY(menu);
    QTRY_VERIFY(menu->property("opened").toBool());

    QStringList entries;
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem* item = nullptr;
        // The menu is known here only as a QObject, so itemAt is called by name. If the call
        // fails, item stays null and the next check reports it.
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        QVERIFY(item);
        // Separators are told apart by class name. They have no text to compare, so an empty
        // string keeps their place in the order.
        if (item->inherits("QQuickMenuSeparator")) {
            entries << QString();
            continue;
        }
        QVERIFY(item->isEnabled());
        entries << item->property("text").toString();
    }
    QCOMPARE(entries, menuEntries);
}

void SourcesWindowTest::menuDisabledWhileImporting()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    TempDir copy;
    makeCollectionWithLongName(copy.path(), 96ll << 20);
    QVERIFY(rig.findByName("Maintenance")->isEnabled());

    dropOnZone(rig, {fileUrl(copy.path())});
    QVERIFY(!rig.findByName("Maintenance")->isEnabled());
    // The helper gives up at the disabled button, so no menu opens and the file manager is not
    // asked for anything.
    QVERIFY(!chooseMaintenanceEntry(rig, "Show Logs in File Manager"));
    QVERIFY(rig.fileManager->shown.isEmpty());

    rig.model->cancelImport();
    QVERIFY(waitForMessage(rig));
    QVERIFY(rig.findByName("Maintenance")->isEnabled());
}

void SourcesWindowTest::menuReachedByKeyboard()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    QQuickItem* button = rig.findByName("Maintenance");
    // From where the keyboard starts, Choose…, on round the window.
    QStringList reached{rig.window()->activeFocusItem()->property("text").toString()};
    // The limit of 20 presses ends the loop if Tab never reaches the button, and the comparison
    // after it then fails instead of the test hanging.
    for (int presses = 0; presses < 20 && rig.window()->activeFocusItem() != button; ++presses) {
        QTest::keyClick(rig.window(), Qt::Key_Tab);
        if (QQuickItem* focused = rig.window()->activeFocusItem())
            reached << focused->property("text").toString();
    }
    QCOMPARE(rig.window()->activeFocusItem(), button);
    // The texts gathered on the way show that Choose… can be reached by keyboard too, and they are
    // printed when it was not among them.
    QVERIFY2(reached.contains("Choose…"), qPrintable(reached.join(", ")));

    QTest::keyClick(rig.window(), Qt::Key_Space);
    QObject* menu = findObject(rig, "maintenanceMenu");
    QVERIFY(menu);
    QTRY_VERIFY(menu->property("opened").toBool());
    // With the menu just opened, the first Down lands on "Keep Game Files On…", the second on the
    // game files, the third on the saved games and the fourth on the logs. Return then chooses the
    // logs, which is the folder checked below.
    for (int entry = 0; entry < 4; ++entry)
        QTest::keyClick(rig.window(), Qt::Key_Down);
    QTest::keyClick(rig.window(), Qt::Key_Return);

    QTRY_VERIFY(!menu->property("visible").toBool());
    QCOMPARE(rig.fileManager->shown, QList<QList<QUrl>>{{fileUrl(Places::logs())}});
}

void SourcesWindowTest::menuRevealsFolders_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("game files") << "Show Game Files in File Manager";
    QTest::newRow("saved games") << "Show Saved Games in File Manager";
    QTest::newRow("logs") << "Show Logs in File Manager";
}

void SourcesWindowTest::menuRevealsFolders()
{
    QFETCH(QString, entry);
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    // Keyed by the entry's text as it stands in the table. An entry added there needs its folder
    // here, since at throws for a key it does not find.
    const std::map<QString, std::filesystem::path> folders{
        {"Show Game Files in File Manager", Places::support() / "Game"},
        {"Show Saved Games in File Manager", Places::support() / "Saves"},
        {"Show Logs in File Manager", Places::logs()}};

    QVERIFY(chooseMaintenanceEntry(rig, entry));

    // The nested lists stand for one request with one URL, so a second request would fail the
    // comparison too.
    QCOMPARE(rig.fileManager->shown, QList<QList<QUrl>>{{fileUrl(folders.at(entry))}});
}

void SourcesWindowTest::showGameFilesFollowsANewLocation()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    TempDir parent;
    rig.dialog->answer = fileUrl(parent.path());

    QVERIFY(chooseMaintenanceEntry(rig, "Keep Game Files On…"));
    QVERIFY(chooseMaintenanceEntry(rig, "Show Game Files in File Manager"));

    // The entry must follow the location chosen a moment ago, not the one that held when the
    // window opened. Nothing is installed in this test, yet the folder has to exist for a file
    // manager to show it.
    QCOMPARE(rig.fileManager->shown, QList<QList<QUrl>>{{fileUrl(parent / "Game")}});
    QVERIFY(std::filesystem::is_directory(parent / "Game"));
}

void SourcesWindowTest::removalCancelled_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

void SourcesWindowTest::removalCancelled()
{
    QFETCH(bool, byEscape);
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.installGame());
    // Taken after the installation and compared at the end, so that both rounds of asking and
    // cancelling must leave the game folder as it was.
    const auto before = snapshot(Places::gameFolder());

    // Made when first asked for, then the same one each time.
    QObject* dialog = nullptr;
    // In the first round dialog is still null and any object found will do. In the second it must
    // be the same object, so asking again does not make another dialog.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(chooseMaintenanceEntry(rig, "Remove Copied Game Files…"));
        QObject* shown = findObject(rig, "removalConfirmation");
        QVERIFY(shown && (!dialog || shown == dialog));
        dialog = shown;
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(rig.findByName("Remove the copied game files?"));
        QVERIFY(rig.findByName("Your own copy of the game and your saved games are not affected. You can set the game "
                               "up again at any time."));
        QVERIFY(rig.findByName("Remove Game Files"));
        if (byEscape)
            QTest::keyClick(rig.window(), Qt::Key_Escape);
        else
            click(rig.window(), rig.findByName("Cancel"));
        // The next round clicks in the window again, so the dialog has to be gone first and not
        // merely closing.
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

    QCOMPARE(snapshot(Places::gameFolder()), before);
    QVERIFY(!rig.model->message());
}

void SourcesWindowTest::removalConfirmed()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.installGame());
    QVERIFY(chooseMaintenanceEntry(rig, "Remove Copied Game Files…"));
    QObject* dialog = findObject(rig, "removalConfirmation");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
    click(rig.window(), rig.findByName("Remove Game Files"));

    QTRY_VERIFY(!dialog->property("visible").toBool());
    // The removal runs off the main thread.
    QTRY_VERIFY_WITH_TIMEOUT(rig.model->message(), 20000);
    // Checked only once the message is up, as the folder may still be there while the removal
    // runs. The model's state is polled below because it may be read again later than the message
    // appears.
    QVERIFY(!std::filesystem::exists(Places::gameFolder()));
    QCOMPARE(rig.model->message()->text, QString("The copied game files were removed. Saved games were kept."));
    QTRY_VERIFY(!rig.model->state().any);
}

void SourcesWindowTest::foundCopyOfferedAndAdded()
{
    // The copy is on disk before the window opens, so the search at the start can find it.
    const auto copy = copyFoundAt(drivesFolder() / "Backup/Games/Korrath Lumivar Collection");
    WindowRig rig;
    QVERIFY(rig.open());
    QTRY_VERIFY(rig.findByName("Add This Copy"));
    QVERIFY(rig.findByName(offerFor(copy)));
    // In the sources section, below the drop zone.
    const QQuickItem* line = find(rig, "foundCopyLine");
    const QQuickItem* zone = find(rig, "dropZone");
    QVERIFY(zone->parentItem()->isAncestorOf(line));
    // The line's top edge is mapped into the coordinates of the zone's parent, in which the zone's
    // own y is given, so the two can be compared.
    QVERIFY(line->mapToItem(zone->parentItem(), QPointF()).y() >= zone->y() + zone->height());

    click(rig.window(), rig.findByName("Add This Copy"));
    // The click alone must start the import and take the offer away, before any event is waited
    // for.
    QVERIFY(rig.model->status());
    QVERIFY(!visible(rig, "foundCopyLine"));
    QVERIFY(waitForMessage(rig));

    QCOMPARE(rig.model->message()->text, QString("Added: Emberis, Sylvane. Ready to play."));
    // Looked at once more after the rig has settled, so an offer that came back after the import
    // would be caught.
    QVERIFY(rig.settle());
    QVERIFY(!visible(rig, "foundCopyLine"));
    QVERIFY(!rig.findByName("Add This Copy"));
}

void SourcesWindowTest::foundCopyNotOffered_data()
{
    QTest::addColumn<QStringList>("copyHolds");  // empty: no copy anywhere
    QTest::addColumn<QStringList>("installed");
    QTest::newRow("nothing found") << QStringList{} << QStringList{};
    // The installed titles are set against those in the copy: with EM in both, the copy has
    // nothing to add although Sylvane is still missing.
    QTest::newRow("everything ready") << QStringList{"EM", "SY"} << QStringList{"EM", "SY"};
    QTest::newRow("nothing the copy would add") << QStringList{"EM"} << QStringList{"EM"};
}

void SourcesWindowTest::foundCopyNotOffered()
{
    QFETCH(QStringList, copyHolds);
    QFETCH(QStringList, installed);
    // A folder of unrelated files where a copy could be.
    std::filesystem::create_directories(drivesFolder() / "Photos/Data");
    if (!copyHolds.isEmpty())
        copyFoundAt(drivesFolder() / "Backup/Korrath", {.titles = keysOf(copyHolds)});
    auto search = std::make_shared<WatchedSearch>();
    WindowRig rig({}, WatchedSearch::over(search));
    QVERIFY(rig.open());
    if (!installed.isEmpty())
        QVERIFY(rig.layOutGameFiles({.titles = keysOf(installed)}));

    QVERIFY(rig.settle());
    // Without this the test would prove little: the offer would also be absent if the search had
    // not run or not finished.
    QVERIFY(search->ended);
    QCOMPARE(rig.model->state().anyReady(), !installed.isEmpty());
    QVERIFY(!visible(rig, "foundCopyLine"));
    QVERIFY(!rig.findByName("Add This Copy"));
}

// Emberis is there and running; the found copy would add Sylvane.
void SourcesWindowTest::foundCopyWaitsWhileTheGameRuns()
{
    copyFoundAt(drivesFolder() / "Backup/Korrath");
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.layOutGameFiles({.titles = {"EM"}}));
    // The offer must be up before the game starts. The test is about a button that stays in place
    // but cannot be used meanwhile.
    QTRY_VERIFY(rig.findByName("Add This Copy"));
    {
        RunningGame game(rig);
        QVERIFY(rig.model->gameRunning());
        QVERIFY(!rig.findByName("Add This Copy")->isEnabled());
    }
    QVERIFY(rig.findByName("Add This Copy")->isEnabled());
}

// A home of 100,000 folders, on a memory disk: ten drives of 10,000 folders
// each, behind a copy in Steam's library. The search goes on beside the
// window: the window takes a drag while it runs, and what the search found
// by its end is offered.
void SourcesWindowTest::answersWhileSearchingAHugeHome()
{
    // Declared first and so destroyed last, after the rig whose search reads the folders on this
    // disk.
    PrivateTmpfs disk(drivesFolder(), "1g");
    for (int drive = 0; drive < 10; ++drive)
        makeFolders(drivesFolder() / ("drive" + std::to_string(drive)), 10'000);
    const auto copy = copyFoundAt(steamGames() / "Korrath Lumivar");
    auto search = std::make_shared<WatchedSearch>();
    WindowRig rig({}, WatchedSearch::over(search));
    QVERIFY(rig.open());
    TempDir folder;
    Drag drag(rig.window(), {fileUrl(folder.path())});
    bool answered = false;

    QVERIFY(QTest::qWaitFor(
        [&] {
            // The condition is polled many times. The drag is tried only while the search runs,
            // and again on later polls until one try has counted.
            if (!answered && search->running) {
                drag.enter(zoneCentre(rig));
                // running is read again after the colour: a drag that was taken just as the search
                // ended does not count as an answer during it.
                answered = borderColour(rig) == accent(rig) && search->running;
                // Ends the drag whether it counted or not, so the next try starts with the border
                // idle.
                drag.leave();
            }
            return search->ended.load();
        },
        60000));

    QVERIFY2(answered, "the window took no drag while the search ran");
    QTRY_VERIFY(rig.findByName(offerFor(copy)));
}

KORV_WINDOW_TEST_MAIN(SourcesWindowTest)
#include "SourcesWindowTest.moc"
