#pragma once

#include <memory>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include "ModelRig.h"

namespace korv::test {

// The real window over a model with the test services, shown on the
// offscreen platform.
class WindowRig : public ModelRig {
public:
    explicit WindowRig(SteamDownload::FreeSpaceProbe freeSpace = {});
    ~WindowRig();

    // Loads the window; false (with a warning) when it does not load.
    bool open();
    QQuickWindow* window() const { return window_; }
    // The first visible item whose accessible name is exactly name, in the
    // window or in another one (a panel of its own).
    QQuickItem* findByName(const QString& name) const;
    static QQuickItem* findByName(QQuickWindow* window, const QString& name);

    std::unique_ptr<QQmlApplicationEngine> engine;

private:
    QQuickWindow* window_ = nullptr;
};

}  // namespace korv::test
