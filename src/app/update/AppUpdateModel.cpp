/*
 * Fetches the release feed and turns the answer into a status, with the release attached when it
 * is newer than the running version. check() starts one request and its deadline; the body is
 * gathered as it arrives, and a normal end and an abort both lead to finish(), which checks the
 * reply, resets the request's state and has the document judged.
 */
#include "update/AppUpdateModel.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "gamedata/AppInfo.h"
#include "update/DownloadAddress.h"

namespace korv {

AppUpdateModel::Options AppUpdateModel::defaultOptions()
{
    return {.feed = QUrl(QString::fromStdString(AppRelease::feedAddress(KORV_FEED_HOST))),
            .runningVersion = AppInfo::version()};
}

AppUpdateModel::AppUpdateModel(QObject* parent) : AppUpdateModel(defaultOptions(), parent) {}

AppUpdateModel::AppUpdateModel(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), network_(new QNetworkAccessManager(this))
{
    deadline_.setSingleShot(true);
    // reply_ is set whenever this fires: check() creates the reply before starting the timer, and
    // finish() stops the timer before clearing the pointer.
    connect(&deadline_, &QTimer::timeout, this, [this] { reply_->abort(); });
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
    if (status_ == Status::Checking)
        return;
    setStatus(Status::Checking);

    QNetworkRequest request(options_.feed);
    request.setRawHeader("Accept", "application/json");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &AppUpdateModel::readArrived);
    connect(reply_, &QNetworkReply::finished, this, &AppUpdateModel::finish);
    deadline_.start(options_.deadline);
}

void AppUpdateModel::readArrived()
{
    readBody();
    if (body_.size() > maximumFeedSize)
        reply_->abort();
}

// Asks for one byte past the limit, so that a body of exactly the limit can be told from a longer
// one. With a limit of 100 and 90 bytes held, it would read at most 11.
void AppUpdateModel::readBody() { body_ += reply_->read(maximumFeedSize + 1 - body_.size()); }

void AppUpdateModel::finish()
{
    deadline_.stop();
    const std::optional<QByteArray> document = deliveredDocument();
    reply_->deleteLater();
    reply_ = nullptr;
    // Emptied before the outcome is announced: a listener may call check() from statusChanged, and
    // the next body must start from nothing.
    body_.clear();
    if (document)
        judge(*document);
    else
        setStatus(Status::Unavailable);
}

std::optional<QByteArray> AppUpdateModel::deliveredDocument()
{
    if (reply_->error() != QNetworkReply::NoError)
        return std::nullopt;
    if (reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return std::nullopt;
    // Judges the address reached after redirects: the policy bars a step from https to http, but a
    // feed on http could stay there.
    if (reply_->url().scheme() != QLatin1String("https"))
        return std::nullopt;
    readBody();
    if (body_.size() > maximumFeedSize)
        return std::nullopt;
    return body_;
}

void AppUpdateModel::judge(const QByteArray& document)
{
    std::optional<AppRelease> release;
    try {
        release = AppRelease::decode(std::string_view(document.constData(), document.size()), true, isDownloadAddress);
    } catch (const std::exception&) {
        return setStatus(Status::Unavailable);
    }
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
    // Both fields change before the signal, so a listener never sees the new status beside the
    // previous release.
    status_ = status;
    release_ = std::move(release);
    emit statusChanged();
}

}  // namespace korv
