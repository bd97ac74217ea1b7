#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <optional>

#include "TestCertificates.h"

namespace korv::test {

// What the server sends for one path.
struct Answer {
    enum class Pace {
        AtOnce,   // the bytes, then the connection closes
        Drip,     // the bytes one at a time, one per interval
        Never,    // nothing at all; the connection stays open
        Endless,  // the bytes, then an endless stream of spaces
    };
    QByteArray bytes;  // status line, headers and body as sent
    Pace pace = Pace::AtOnce;
    std::chrono::milliseconds interval{1000};
};

// An HTTP/1.1 answer with the given status code and body.
QByteArray httpResponse(int code, const QByteArray& body, const QByteArray& extraHeaders = {});

// A small HTTP server on 127.0.0.1 with a port of the system's choosing, in
// this thread: over TLS with the given identity, plain HTTP without one.
// Paths it has no answer for get a 404.
class FeedServer : public QTcpServer {
public:
    explicit FeedServer(std::optional<ServerIdentity> identity = std::nullopt);

    QUrl url(const QString& path) const;
    void answer(const QString& path, Answer answer) { answers_[path] = std::move(answer); }

    // The heads (request line and headers) of the requests received so far.
    const QList<QByteArray>& requests() const { return requests_; }
    int openConnections() const { return openConnections_; }
    qint64 bytesSent() const { return bytesSent_; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class Connection;
    Answer answerFor(const QString& path) const;

    std::optional<ServerIdentity> identity_;
    QMap<QString, Answer> answers_;
    QList<QByteArray> requests_;
    int openConnections_ = 0;
    qint64 bytesSent_ = 0;
};

}  // namespace korv::test
