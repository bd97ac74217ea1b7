// The release feed's fetch, as a short-lived program of its own that the
// window starts for each check: the TLS library and the HTTP machinery it
// loads (about 6 MB) leave with it instead of staying in the window for as
// long as it runs, and the answer from the network is read outside it.
//
//   feed-fetch ADDRESS MILLISECONDS [--authority FILE]
//
// Writes the feed document to standard output and ends with 0 when the
// address answered over https with status 200 and at most 65,536 bytes
// within the time given; otherwise ends with 1 and says why on standard
// error. --authority trusts one more certificate authority (a test's server).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <openssl/crypto.h>

#include <cstdio>

#include "core/update/AppRelease.h"

namespace {

constexpr qint64 maximumFeedSize = korv::AppRelease::maximumFeedSize;

// One GET of the feed, read as it arrives and abandoned past the size limit
// or the deadline.
class FeedFetch : public QObject {
public:
    FeedFetch(const QUrl& feed, std::chrono::milliseconds deadline)
    {
        QNetworkRequest request(feed);
        request.setRawHeader("Accept", "application/json");
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        reply_ = network_.get(request);
        connect(reply_, &QNetworkReply::readyRead, this, [this] {
            readBody();
            if (body_.size() > maximumFeedSize)
                abandon(tooLong());
        });
        connect(reply_, &QNetworkReply::finished, this, &FeedFetch::finish);
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this, deadline] {
            abandon("the answer was not complete within " + QByteArray::number(qint64(deadline.count())) + " ms.");
        });
        deadline_.start(deadline);
    }

private:
    static QByteArray tooLong()
    {
        return "the answer is longer than " + QByteArray::number(maximumFeedSize) + " bytes.";
    }

    void readBody() { body_ += reply_->read(maximumFeedSize + 1 - body_.size()); }

    void abandon(const QByteArray& reason)
    {
        abandonedBecause_ = reason;
        reply_->abort();
    }

    void finish()
    {
        const QByteArray refusal = refusalOfAnswer();
        if (!refusal.isEmpty()) {
            std::fprintf(stderr, "The release feed could not be read: %s\n", refusal.constData());
            return QCoreApplication::exit(1);
        }
        const bool written =
            std::fwrite(body_.constData(), 1, body_.size(), stdout) == size_t(body_.size()) && std::fflush(stdout) == 0;
        QCoreApplication::exit(written ? 0 : 1);
    }

    // Why the answer is not a feed document; empty when it is one.
    QByteArray refusalOfAnswer()
    {
        if (!abandonedBecause_.isEmpty())
            return abandonedBecause_;
        if (reply_->error() != QNetworkReply::NoError)
            return reply_->errorString().toUtf8();
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200)
            return "the server answered with status " + QByteArray::number(status) + ".";
        if (reply_->url().scheme() != QLatin1String("https"))
            return "the answer did not come over https.";
        readBody();
        if (body_.size() > maximumFeedSize)
            return tooLong();
        return {};
    }

    QNetworkAccessManager network_;
    QNetworkReply* reply_ = nullptr;
    QTimer deadline_;
    QByteArray body_;
    QByteArray abandonedBecause_;  // why the fetch stopped reading, when it did
};

}  // namespace

int main(int argc, char** argv)
{
    // OpenSSL's own clean-up at exit frees the state of every thread, while
    // Qt's network thread may still be ending and free its own part again.
    // The program leaves the library's memory to the system at exit instead;
    // this must come before Qt first loads the library.
    if (OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) != 1) {
        std::fprintf(stderr, "The release feed could not be read: the TLS library could not be started.\n");
        return 1;
    }
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption authority("authority", "Also trust this certificate authority.", "file");
    parser.addOption(authority);
    parser.addPositionalArgument("address", "The feed's address.");
    parser.addPositionalArgument("milliseconds", "The time the whole fetch may take.");
    parser.process(application);
    const QStringList arguments = parser.positionalArguments();
    bool isNumber = false;
    const long long milliseconds = arguments.value(1).toLongLong(&isNumber);
    if (arguments.size() != 2 || !isNumber || milliseconds < 0)
        parser.showHelp(1);
    if (parser.isSet(authority)) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        if (!configuration.addCaCertificates(parser.value(authority))) {
            std::fprintf(stderr, "No certificate authority could be read from %s.\n",
                         qPrintable(parser.value(authority)));
            return 1;
        }
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
    const FeedFetch fetch(QUrl(arguments.at(0)), std::chrono::milliseconds(milliseconds));
    return application.exec();
}
