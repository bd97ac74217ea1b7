#pragma once

#include <memory>

#include <QApplication>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include "ModelRig.h"
#include "app/MainWindow.h"
#include "app/qml/update/AppUpdateModel.h"

namespace korv::test {

// The real window, as the program makes it, over a model with the test
// services, shown on the offscreen platform.
class WindowRig : public ModelRig {
public:
    explicit WindowRig(FreeSpaceProbe freeSpace = {}, AppModel::CopySearch findCopies = isolatedCopySearch());
    ~WindowRig();

    // After the first refresh, lays out game files and waits until the
    // model has shown them.
    bool layOutGameFiles(const CollectionLayout& layout);

    // Loads the window; false (with a warning) when it does not load.
    bool open();
    // Waits until the window's menus are made, just after its first frame;
    // false (with a warning) when they are not.
    bool menusMade() const;
    // Opens a menu by its title's mnemonic (Alt+mnemonic) and waits until
    // item shows in it; the item, or null (with a warning).
    QQuickItem* openMenu(Qt::Key mnemonic, const QString& item) const;
    // Gives the update line a model over options and waits until its check
    // has ended; false when it has not ended in time.
    bool checkUpdates(const AppUpdateModel::Options& options);
    // Waits until the update line's first check has ended.
    bool updatesChecked() const;
    QQuickWindow* window() const { return window_; }
    // The first visible item whose accessible name is exactly name, in the
    // window or in another one (a panel of its own).
    QQuickItem* findByName(const QString& name) const;
    // Every visible item whose accessible name is exactly name, in tree order.
    QList<QQuickItem*> findAllByName(const QString& name) const;
    static QQuickItem* findByName(QQuickWindow* window, const QString& name);
    static QList<QQuickItem*> findAllByName(QQuickWindow* window, const QString& name);

    // The engine that made the window; null until it is open.
    QQmlEngine* engine() const { return scene_ ? &scene_->engine() : nullptr; }
    // What the window's update line asks when it opens: by default an
    // address on this machine that refuses at once, so no test reaches out.
    AppUpdateModel::Options updates{.feed = QUrl(QStringLiteral("https://127.0.0.1:1/feed.json")),
                                    .runningVersion = "1.2.0",
                                    .fetcher = KORV_FEED_FETCH_PROGRAM};

private:
    std::unique_ptr<MainWindow> scene_;
    QQuickWindow* window_ = nullptr;
};

// The required shared files but the last two: a copy that lacks some.
std::vector<std::string> requiredFilesButTwo();

}  // namespace korv::test

// A Qt Test main for window tests: a QApplication, as the program makes.
#define KORV_WINDOW_TEST_MAIN(TestClass) KORV_TEST_MAIN_WITH(QApplication, TestClass)
