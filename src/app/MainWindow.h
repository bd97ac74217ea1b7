#pragma once

#include <memory>

#include <QQmlComponent>
#include <QQmlEngine>

#include "app/qml/update/AppUpdateModel.h"

class QQuickWindow;

namespace korv {

class AppModel;

// The application's one window, made from the views over a model: the one
// way the program and the tests build it. Main thread, once the application
// exists; the model outlives it.
class MainWindow {
public:
    // Starts loading the views into an engine of their own, with the
    // module's types registered. Qt.quit() and Qt.exit() in them end the
    // application's event loop.
    MainWindow();
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Makes the window over model, once the views' fonts are added (it
    // waits for them); the window, or null (with a warning) when the views
    // do not load. Once only.
    QQuickWindow* create(AppModel& model);
    // The window once made, else null.
    QQuickWindow* window() const;
    QQmlEngine& engine() { return engine_; }

    // Hands the window's update line a model of its own over options, in
    // place of the one that asks the release feed (a test's feed); the
    // model, owned by the line, or null before the window is made.
    AppUpdateModel* useUpdates(const AppUpdateModel::Options& options);

private:
    // A plain engine: an application engine's file selectors and
    // translation lookups, which the views do not use, probe the resources
    // for each file the window loads.
    QQmlEngine engine_;
    QQmlComponent views_;
    // Destroyed before the engine that made it.
    std::unique_ptr<QObject> root_;
};

}  // namespace korv
