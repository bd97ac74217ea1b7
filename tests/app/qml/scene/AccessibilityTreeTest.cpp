// The whole window as a screen reader meets it, in the states a user goes
// through: every element named and of a role a reader knows, a control the
// user cannot use reported unavailable, a progress bar with its value, and
// no two controls of one name that do different things.
// The tests run a QGuiApplication: with the widgets' flavour, Qt Test's key
// and mouse helpers would take it for a QApplication.
#undef QT_WIDGETS_LIB
#include <QAccessible>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

#include "ImportSupport.h"
#include "SourcesRig.h"
#include "StandInDownloader.h"
#include "WindowRig.h"
#include "core/gamedata/Places.h"

using namespace korv;
using namespace korv::test;

namespace {

// The roles of the elements this window is made of; an element of any
// other role reaches a screen reader as an unknown one.
const QSet<QAccessible::Role> knownRoles{
    QAccessible::Window,     QAccessible::Dialog,       QAccessible::AlertMessage, QAccessible::Heading,
    QAccessible::StaticText, QAccessible::Button,       QAccessible::Link,         QAccessible::ProgressBar,
    QAccessible::Grouping,   QAccessible::Graphic,      QAccessible::MenuBar,      QAccessible::PopupMenu,
    QAccessible::MenuItem,   QAccessible::Separator,    QAccessible::Animation,    QAccessible::ToolTip,
    QAccessible::ScrollBar,  QAccessible::EditableText, QAccessible::Client};

// Roles whose elements say nothing of their own.
const QSet<QAccessible::Role> unnamedRoles{QAccessible::Separator, QAccessible::ScrollBar, QAccessible::Client};

const QSet<QAccessible::Role> controlRoles{QAccessible::Button, QAccessible::Link, QAccessible::MenuItem};

struct Element {
    QAccessibleInterface* accessible;
    QString path;  // the names and roles from the window down, for messages
};

void walk(QAccessibleInterface* accessible, const QString& above, QList<Element>& found)
{
    if (!accessible || accessible->state().invisible)
        return;
    const QString path =
        above + " > " + QString::number(accessible->role(), 16) + " '" + accessible->text(QAccessible::Name) + "'";
    found.append({accessible, path});
    for (int i = 0; i < accessible->childCount(); ++i)
        walk(accessible->child(i), path, found);
}

// Every element a screen reader reaches in the window and in the popups
// over it.
QList<Element> elementsOf(QQuickWindow* window)
{
    QList<Element> found;
    walk(QAccessible::queryAccessibleInterface(window), QString(), found);
    return found;
}

// What the window shows a screen reader that it should not: one line per
// fault, empty when there is none.
QStringList faultsIn(QQuickWindow* window)
{
    QStringList faults;
    QMap<QString, QObject*> controls;
    for (const Element& element : elementsOf(window)) {
        QAccessibleInterface* accessible = element.accessible;
        const QAccessible::Role role = accessible->role();
        const QString name = accessible->text(QAccessible::Name);
        if (!knownRoles.contains(role))
            faults << "unknown role: " + element.path;
        if (name.trimmed().isEmpty() && !unnamedRoles.contains(role))
            faults << "no name: " + element.path;
        auto* item = qobject_cast<QQuickItem*>(accessible->object());
        if (item && !item->isEnabled() && !accessible->state().disabled)
            faults << "greyed out but enabled: " + element.path;
        if (role == QAccessible::ProgressBar && item) {
            const int percent = int(item->property("position").toDouble() * 100);
            const QString value = name + " " + accessible->text(QAccessible::Description);
            if (!item->property("indeterminate").toBool() && !value.contains(QString::number(percent) + "%"))
                faults << "no value (" + QString::number(percent) + "%): " + element.path;
        }
        if (controlRoles.contains(role) && item && item->isEnabled()) {
            if (QObject* other = controls.value(name); other && other != item)
                faults << "two controls named alike: " + element.path;
            controls.insert(name, item);
        }
    }
    return faults;
}

#define VERIFY_NO_FAULTS(window)                                                                                       \
    do {                                                                                                               \
        const QStringList faults = faultsIn(window);                                                                   \
        QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join("\n")));                                              \
    } while (false)

}  // namespace

class AccessibilityTreeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QAccessible::setActive(true); }
    void freshStart();
    void readyWithABanner();
    void whileAnImportCopies();
    void whileTheGameRuns();
    void maintenanceMenuAndRemoval();
    void steamSheetSteps();
    void aboutPanel();
};

void AccessibilityTreeTest::freshStart()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    QVERIFY(rig.updatesChecked());
    VERIFY_NO_FAULTS(rig.window());
}

void AccessibilityTreeTest::readyWithABanner()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    TempDir copy;
    makeCollection(copy.path());
    rig.model->add({fileUrl(copy.path())});
    QVERIFY(rig.waitForMessage());
    VERIFY_NO_FAULTS(rig.window());
}

void AccessibilityTreeTest::whileAnImportCopies()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.installGame());
    TempDir copy;
    makeCollectionWithLongName(copy.path(), 96ll << 20);
    // The copy of the game files in place is gone: the import copies again.
    std::filesystem::remove_all(Places::gameData());
    rig.model->add({fileUrl(copy.path())});
    QTRY_VERIFY_WITH_TIMEOUT(rig.model->progress().value_or(0) > 0, 60000);
    VERIFY_NO_FAULTS(rig.window());
    rig.model->cancelImport();
    QVERIFY(rig.waitForMessage());
}

void AccessibilityTreeTest::whileTheGameRuns()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.installGame());
    TempDir folder;
    writeFile(folder / "hold");
    qputenv("KORV_FAKE_GAME_HOLD", QByteArray::fromStdString((folder / "hold").string()));
    rig.model->play(QStringLiteral("EM"));
    QVERIFY(rig.model->gameRunning());
    VERIFY_NO_FAULTS(rig.window());
    std::filesystem::remove(folder / "hold");
    QTRY_VERIFY_WITH_TIMEOUT(!rig.model->gameRunning(), 10000);
    qunsetenv("KORV_FAKE_GAME_HOLD");
}

void AccessibilityTreeTest::maintenanceMenuAndRemoval()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.installGame());
    QQuickItem* button = rig.findByName("Maintenance");
    QVERIFY(button);
    click(rig.window(), button);
    QVERIFY(rig.findByName("Remove Copied Game Files…"));
    QTRY_VERIFY(findObject(rig, "maintenanceMenu")->property("opened").toBool());
    VERIFY_NO_FAULTS(rig.window());
    click(rig.window(), rig.findByName("Remove Copied Game Files…"));
    QTRY_VERIFY(rig.findByName("Remove Game Files"));
    VERIFY_NO_FAULTS(rig.window());
}

void AccessibilityTreeTest::steamSheetSteps()
{
    StandInDownloader downloader;
    downloader.setMode("stepwise");
    WindowRig rig;
    QVERIFY(rig.refreshed());
    QVERIFY(rig.open());
    rig.model->openSteam();
    QTRY_VERIFY(rig.findByName("Sign In"));
    VERIFY_NO_FAULTS(rig.window());
    rig.model->startSteam();
    QTRY_COMPARE_WITH_TIMEOUT(rig.model->steamStep(), AppModel::SteamStep::Scan, 20000);
    QTRY_VERIFY(rig.findByName("QR code"));
    VERIFY_NO_FAULTS(rig.window());
    QSignalSpy codes(rig.model.get(), &AppModel::steamQRChanged);
    QVERIFY(downloader.goOn());
    QVERIFY(codes.wait(20000));
    QVERIFY(downloader.goOn());
    QTRY_VERIFY_WITH_TIMEOUT(!rig.model->steamFile().isEmpty(), 20000);
    VERIFY_NO_FAULTS(rig.window());
    rig.model->stopSteam();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.model->steamRunning(), 10000);
}

void AccessibilityTreeTest::aboutPanel()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.menusMade());
    QMetaObject::invokeMethod(rig.window(), "showAbout");
    auto* panel = rig.window()->findChild<QQuickWindow*>("aboutPanel");
    QVERIFY(panel);
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    VERIFY_NO_FAULTS(panel);
}

KORV_WINDOW_TEST_MAIN(AccessibilityTreeTest)
#include "AccessibilityTreeTest.moc"
