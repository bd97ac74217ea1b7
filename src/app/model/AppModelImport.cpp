// Importing a collection folder: the dialog, the run, the busy line and the
// result banner.
#include <QLocale>
#include <QPointer>

#include "FilePaths.h"
#include "app/model/AppModel.h"
#include "core/importer/Importer.h"
#include "core/text/Format.h"

namespace korv {

// The answer comes later; add() checks again whether an import may start.
void AppModel::chooseFiles()
{
    if (!idle())
        return;
    services_.folderDialog->open(
        {.message =
             QStringLiteral("Choose the Korrath Lumivar Collection's folder (it has a folder called Data inside)."),
         .confirmTitle = QStringLiteral("Add")},
        [model = QPointer<AppModel>(this)](const std::optional<QUrl>& chosen) {
            // The dialog may answer after the model is gone, and a dismissed dialog answers with
            // no folder.
            if (model && chosen)
                model->add({*chosen});
        });
}

void AppModel::add(const QList<QUrl>& folders)
{
    if (folders.isEmpty() || !idle())
        return;
    setMessage(std::nullopt);
    // The busy line also acts as a lock: play() refuses while it is set, and takeReport() drops
    // reports once it is cleared.
    setStatus(QStringLiteral("Looking for the Lumivar Collection…"));
    setProgress(std::nullopt);
    // Reports are handed to the queue rather than applied here, because the importer runs in the
    // background task and the model's properties must not be changed from there.
    auto importer =
        std::make_shared<Importer>([queue = queue_, this](std::optional<double> fraction, const std::string& text) {
            queue->post([this, fraction, text = QString::fromStdString(text)] { takeReport(fraction, text); });
        });
    // Shared ownership: cancelImport() and importDetail() reach the importer through this member,
    // while the task holds its own reference for as long as it runs.
    importer_ = importer;
    importTimeLeft_ = {};
    cancelling_ = false;
    std::vector<std::filesystem::path> paths;
    for (const QUrl& folder : folders)
        paths.push_back(pathFromUrl(folder));
    services_.background->start([queue = queue_, this, importer, paths] {
        // A failed run comes back as an outcome too, so finishImport() still gets its turn to
        // clear the busy line.
        ImportOutcome outcome = ImportOutcome::of(*importer, paths);
        queue->post([this, outcome = std::move(outcome)] { finishImport(outcome); });
    });
}

void AppModel::takeReport(std::optional<double> fraction, const QString& text)
{
    // Reports already queued can arrive after the end or after Cancel. Taking them would bring
    // back a finished busy line or overwrite "Cancelling…".
    if (!status_ || cancelling_)
        return;
    // Without a fraction the text stands alone; with one it names what is being copied and gets
    // the "Copying " prefix.
    setProgress(fraction, fraction ? importDetail(*fraction) : QString());
    setStatus(fraction ? QStringLiteral("Copying ") + text : text);
}

QString AppModel::importDetail(double fraction)
{
    // A total of zero means the size is not known yet, so no amounts are shown.
    const long long total = importer_ ? importer_->plannedBytes() : 0;
    return total > 0 ? detailOf(importTimeLeft_, fraction, total) : QString();
}

QString AppModel::detailOf(TimeLeft& left, double fraction, long long total) const
{
    // The byte count is derived from the fraction: 0.25 of 8,000,000,000 gives 2,000,000,000 done.
    const auto done = static_cast<long long>(fraction * static_cast<double>(total));
    left.update(done, total, services_.now ? services_.now() : TimeLeft::Clock::now());
    const std::string point = QLocale().decimalPoint().toStdString();
    std::string detail = amountOfTotal(done, total, point);
    // The amounts stand alone until there is an estimate to add.
    if (const auto seconds = left.seconds())
        detail += " · " + timeLeft(*seconds);
    return QString::fromStdString(detail);
}

void AppModel::finishImport(const ImportOutcome& outcome)
{
    importer_.reset();
    setStatus(std::nullopt);
    setProgress(std::nullopt);
    // The message waits for the refresh because successText() depends on state_, which must
    // already count the new files. The outcome is captured by value as the reference may not last
    // until then.
    refreshThen([this, outcome] {
        if (outcome.failure)
            setMessage(Message{Message::Kind::Error, QString::fromStdString(*outcome.failure)});
        else
            setMessage(Message{Message::Kind::Info, outcome.successText(state_.anyReady())});
        searchCopies();
    });
}

// With nothing running there is nothing to cancel: a late click on Cancel,
// after the import has ended, must not leave the busy line up for good.
void AppModel::cancelImport()
{
    if (!status_)
        return;
    // From here takeReport() ignores reports. The busy line itself stays until finishImport()
    // clears it.
    cancelling_ = true;
    if (importer_)
        importer_->cancel();
    setStatus(QStringLiteral("Cancelling…"));
}

}  // namespace korv
