/*
 * Runs one update check at a time and reduces every outcome to a status. check() starts the fetch
 * program under a deadline, finish() collects its output, and judge() compares the decoded release
 * with the running version. fetch_ is set only between check() and endFetch(), which comes before
 * each final status, so a later check starts afresh.
 */
#include "app/qml/update/AppUpdateModel.h"

#include <QProcess>

#include "FilePaths.h"
#include "app/update/DownloadAddress.h"
#include "core/gamedata/AppInfo.h"
#include "core/system/Bundle.h"

namespace korv {

namespace {

// The version of a build that names no release.
bool isDevelopment(const std::string& version) { return version == "development"; }

}  // namespace

AppUpdateModel::Options AppUpdateModel::defaultOptions()
{
    return {.feed = QUrl(QString::fromStdString(AppRelease::feedAddress(KORV_FEED_HOST))),
            .runningVersion = AppInfo::version(),
            .fetcher = pathText(Bundle::root() / "Contents" / "MacOS" / KORV_FEED_FETCH_NAME)};
}

AppUpdateModel::AppUpdateModel(QObject* parent) : AppUpdateModel(defaultOptions(), parent) {}

AppUpdateModel::AppUpdateModel(Options options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      status_(isDevelopment(options_.runningVersion) ? Status::Development : Status::Idle)
{
    deadline_.setSingleShot(true);
    // fetch_ cannot be null here, because endFetch() stops the timer before clearing it. The kill
    // makes the process finish abnormally, so finish() reports Unavailable.
    connect(&deadline_, &QTimer::timeout, this, [this] { fetch_->kill(); });
}

AppUpdateModel::~AppUpdateModel()
{
    // Done while the members still exist, so that no process signal reaches a half-destroyed
    // model.
    if (fetch_)
        endFetch();
}

QString AppUpdateModel::availableVersion() const
{
    return release_ ? QString::fromStdString(release_->version) : QString();
}

QUrl AppUpdateModel::downloadURL() const
{
    return release_ ? downloadAddress(release_->downloadURL).value_or(QUrl()) : QUrl();
}

void AppUpdateModel::check()
{
    // A second check during the first would overwrite fetch_ and lose track of its process.
    if (status_ == Status::Checking || status_ == Status::Development)
        return;
    setStatus(Status::Checking);

    QStringList arguments;
    if (!options_.authority.isEmpty())
        arguments << QStringLiteral("--authority") << options_.authority;
    arguments << QStringLiteral("--") << options_.feed.toString(QUrl::FullyEncoded)
              << QString::number(options_.deadline.count());
    fetch_ = new QProcess(this);
    fetch_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(fetch_, &QProcess::finished, this, &AppUpdateModel::finish);
    // A program that fails to start never emits finished(), so this case is ended here; a crash
    // also emits finished() and is left to finish().
    connect(fetch_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            qWarning("The release feed could not be read: %s", qPrintable(fetch_->errorString()));
            endFetch();
            setStatus(Status::Unavailable);
        }
    });
    // Started before the process, so that a start that fails at once finds the timer running and
    // stops it.
    deadline_.start(options_.deadline);
    fetch_->start(options_.fetcher, arguments, QIODevice::ReadOnly);
}

void AppUpdateModel::finish()
{
    // The fetch program ends with 0 only for a whole document within the
    // feed's size limit.
    const bool delivered = fetch_->exitStatus() == QProcess::NormalExit && fetch_->exitCode() == 0;
    // Read before endFetch(), which clears fetch_.
    const QByteArray document = fetch_->readAllStandardOutput();
    endFetch();
    if (delivered)
        judge(document);
    else
        setStatus(Status::Unavailable);
}

// Stops the deadline and the fetch program, whatever it is doing.
void AppUpdateModel::endFetch()
{
    deadline_.stop();
    // Disconnected before the kill, since waiting for the end would otherwise emit finished() and
    // enter finish() again.
    fetch_->disconnect(this);
    if (fetch_->state() != QProcess::NotRunning) {
        fetch_->kill();
        fetch_->waitForFinished();
    }
    // Deleted later because this can run inside one of the process's own signals.
    fetch_->deleteLater();
    fetch_ = nullptr;
}

void AppUpdateModel::judge(const QByteArray& document)
{
    std::optional<AppRelease> release;
    try {
        release = AppRelease::decode(std::string_view(document.constData(), document.size()), true, isDownloadAddress);
    } catch (const std::exception&) {
        return setStatus(Status::Unavailable);
    }
    // A running version that does not parse cannot be compared, so even a readable feed gives
    // Unavailable.
    const std::optional<AppRelease::Components> running = AppRelease::parse(options_.runningVersion);
    if (!running)
        setStatus(Status::Unavailable);
    else if (release->isNewerThan(*running))
        setStatus(Status::Available, std::move(release));
    else
        setStatus(Status::Current);
}

void AppUpdateModel::setStatus(Status status, std::optional<AppRelease> release)
{
    // Status and release change together before the signal, so views never read a mismatched pair.
    // Without a release argument the earlier offer is dropped, as when a new check begins.
    status_ = status;
    release_ = std::move(release);
    emit statusChanged();
}

}  // namespace korv
