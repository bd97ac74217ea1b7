/*
 * Turns the model's change signals into launcher progress and one closing notification.
 * workChanged() detects the end of work and starts waiting for an outcome, which the next
 * non-empty message or Steam error supplies. The work must therefore end before its outcome is
 * published, as text that comes earlier is ignored.
 */
#include "app/scene/LongWorkReporter.h"

#include "app/scene/AppIdentity.h"

namespace korv {

LongWorkReporter::LongWorkReporter(AppModel& model, QWindow& window, LauncherProgress& launcher,
                                   DesktopNotifications& notifications, QObject* parent)
    : QObject(parent), model_(model), window_(&window), launcher_(launcher), notifications_(notifications)
{
    for (auto changed : {&AppModel::statusChanged, &AppModel::progressChanged, &AppModel::steamRunningChanged,
                         &AppModel::steamStepChanged, &AppModel::steamProgressChanged})
        connect(&model_, changed, this, &LongWorkReporter::workChanged);
    connect(&model_, &AppModel::messageChanged, this, [this] {
        if (model_.message())
            outcomeArrived(model_.message()->text);
    });
    connect(&model_, &AppModel::steamErrorChanged, this, [this] {
        if (!model_.steamError().isEmpty())
            outcomeArrived(model_.steamError());
    });
}

std::optional<double> LongWorkReporter::fraction() const
{
    // The model's own work takes precedence over a Steam download. Steam steps other than
    // Downloading have no fraction, so the icon shows none although work goes on.
    if (model_.status())
        return model_.progress();
    if (model_.steamStep() == AppModel::SteamStep::Downloading)
        return model_.steamProgress();
    return std::nullopt;
}

void LongWorkReporter::workChanged()
{
    if (working()) {
        wasWorking_ = true;
        showFraction(fraction());
    } else if (wasWorking_) {
        wasWorking_ = false;
        awaitingOutcome_ = true;
        showFraction(std::nullopt);
    }
}

void LongWorkReporter::showFraction(std::optional<double> fraction)
{
    // Several signals can report the same fraction; the launcher is called only when it differs.
    if (fraction == shown_)
        return;
    shown_ = fraction;
    if (fraction)
        launcher_.show(*fraction);
    else
        launcher_.clear();
}

void LongWorkReporter::outcomeArrived(const QString& text)
{
    if (!awaitingOutcome_)
        return;
    // Cleared even when the window is active and nothing is sent, so a later, unrelated message is
    // not taken for this outcome.
    awaitingOutcome_ = false;
    if (window_ && !window_->isActive())
        notifications_.notify(AppIdentity::displayName(), text);
}

}  // namespace korv
