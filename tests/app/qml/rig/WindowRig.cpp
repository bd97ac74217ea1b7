/*
 * Opens the real main window over the rig's model and finds its items the way a screen reader
 * does, by accessible name. open() makes the scene and the window that the menu, update and lookup
 * calls then work on, so it comes first; laying out game files needs only the model. The waits run
 * the event loop until a condition holds or time runs out, and tell the caller by false or null,
 * so a test has to check each result.
 */
#include "WindowRig.h"

#include <QAccessible>
#include <QQmlListReference>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest>

#include "core/gamedata/GameFiles.h"
#include "core/gamedata/Places.h"

namespace korv::test {

namespace {

// Walks the accessibility tree, as a screen reader reads it.
void findIn(QAccessibleInterface* accessible, const QString& name, QList<QQuickItem*>& found)
{
    if (accessible->state().invisible)
        return;
    // The window itself is not a QQuickItem, so it is never listed, but its children are still
    // searched. An item is added before its children, which gives the tree order that findByName()
    // takes the first from.
    auto* item = qobject_cast<QQuickItem*>(accessible->object());
    if (item && item->isVisible() && accessible->text(QAccessible::Name) == name)
        found.append(item);
    for (int i = 0; i < accessible->childCount(); ++i) {
        if (QAccessibleInterface* child = accessible->child(i))
            findIn(child, name, found);
    }
}

}  // namespace

WindowRig::WindowRig(FreeSpaceProbe freeSpace, AppModel::CopySearch findCopies)
    : ModelRig(std::move(freeSpace), std::move(findCopies))
{
}

WindowRig::~WindowRig() = default;

bool WindowRig::layOutGameFiles(const CollectionLayout& layout)
{
    // Waits twice: here for the refresh already asked for, then for the one started after the
    // files are in place.
    if (!refreshed())
        return false;
    makeCollection(Places::gameFolder(), layout);
    model->refresh();
    return refreshed();
}

std::vector<std::string> requiredFilesButTwo()
{
    std::vector<std::string> names = GameFiles::required();
    // Ten names become eight. size() is unsigned, so a list shorter than two would wrap to a huge
    // count.
    names.resize(names.size() - 2);
    return names;
}

bool WindowRig::open()
{
    // As with a screen reader running: controls name themselves to it only
    // when accessibility is on as they are made, and offscreen it is off.
    if (QPlatformAccessibility* accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility())
        accessibility->setActive(true);
    scene_ = std::make_unique<MainWindow>();
    window_ = scene_->create(*model);
    // The line checks once the event loop runs: it asks the rig's feed.
    return window_ && scene_->useUpdates(updates) && QTest::qWaitForWindowExposed(window_);
}

bool WindowRig::menusMade() const
{
    const QQmlListReference menus(window_->property("menuBar").value<QObject*>(), "menus");
    const bool made = QTest::qWaitFor([&] {
        for (qsizetype index = 0; index < menus.count(); ++index) {
            if (!menus.at(index))
                return false;
        }
        // An empty list gets through the loop untested, so a count above zero is asked for too.
        return menus.count() > 0;
    });
    if (!made)
        qWarning("the window's menus were not made");
    return made;
}

bool WindowRig::updatesChecked() const
{
    QObject* line = window_ ? window_->findChild<QObject*>(QStringLiteral("updateStatus")) : nullptr;
    auto* updates = line ? line->property("updates").value<AppUpdateModel*>() : nullptr;
    return updates && QTest::qWaitFor(
                          [updates] {
                              // Idle is waited out as well, because the first check starts only
                              // once the event loop runs. A failed check counts as ended.
                              const auto status = updates->status();
                              return status != AppUpdateModel::Status::Idle &&
                                     status != AppUpdateModel::Status::Checking;
                          },
                          10000);
}

bool WindowRig::checkUpdates(const AppUpdateModel::Options& options)
{
    AppUpdateModel* updates = scene_ ? scene_->useUpdates(options) : nullptr;
    if (!updates)
        return false;
    updates->check();
    return QTest::qWaitFor([updates] { return updates->status() != AppUpdateModel::Status::Checking; }, 10000);
}

QQuickItem* WindowRig::openMenu(Qt::Key mnemonic, const QString& item) const
{
    if (!menusMade())
        return nullptr;
    QTest::keyClick(window_, mnemonic, Qt::AltModifier);
    QQuickItem* found = nullptr;
    // Each poll stores its result, so after a timeout found is null.
    if (!QTest::qWaitFor([&] { return (found = findByName(item)) != nullptr; }))
        qWarning("the menu did not show %s", qPrintable(item));
    return found;
}

QQuickItem* WindowRig::findByName(const QString& name) const { return findByName(window_, name); }

QQuickItem* WindowRig::findByName(QQuickWindow* window, const QString& name)
{
    const QList<QQuickItem*> found = findAllByName(window, name);
    return found.isEmpty() ? nullptr : found.first();
}

QList<QQuickItem*> WindowRig::findAllByName(const QString& name) const { return findAllByName(window_, name); }

QList<QQuickItem*> WindowRig::findAllByName(QQuickWindow* window, const QString& name)
{
    QList<QQuickItem*> found;
    if (QAccessibleInterface* root = window ? QAccessible::queryAccessibleInterface(window) : nullptr)
        findIn(root, name, found);
    return found;
}

}  // namespace korv::test
