#pragma once

#include <optional>

#include <QObject>
#include <QPointer>
#include <QWindow>

#include "DesktopNotifications.h"
#include "LauncherProgress.h"
#include "app/model/AppModel.h"

namespace korv {

// Long work seen from outside the window. While an import, a move or a
// Steam download runs, its fraction shows on the launcher icon, cleared when
// it ends. When it ends while the window is not the active one, one
// notification says how it ended: the banner's text, or for a failed Steam
// download the sheet's error.
class LongWorkReporter : public QObject {
    Q_OBJECT

public:
    LongWorkReporter(AppModel& model, QWindow& window, LauncherProgress& launcher, DesktopNotifications& notifications,
                     QObject* parent = nullptr);

private:
    bool working() const { return model_.status() || model_.steamRunning(); }
    std::optional<double> fraction() const;
    void workChanged();
    void showFraction(std::optional<double> fraction);
    void outcomeArrived(const QString& text);

    AppModel& model_;
    QPointer<QWindow> window_;
    LauncherProgress& launcher_;
    DesktopNotifications& notifications_;
    bool wasWorking_ = false;
    // True from the end of the work until its result is published.
    bool awaitingOutcome_ = false;
    std::optional<double> shown_;
};

}  // namespace korv
