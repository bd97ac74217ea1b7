/*
 * Serves canned answers over TLS or plain HTTP, each at the pace the answer asks for. The server
 * wraps an accepted descriptor in a socket and hangs a Connection on it, which gathers the request
 * head, looks up the answer for its path and writes it. Connections note heads and sent bytes in
 * the server they share. Socket and timer signals drive it all, so the thread's event loop must
 * run for anything to be sent.
 */
#include "FeedServer.h"

#include <QSslSocket>
#include <QTimer>

#include <stdexcept>

namespace korv::test {

namespace {

// Both the size of one block of filler and the mark of unsent bytes below which the next block is
// written.
constexpr qint64 streamChunk = 64 * 1024;

QString pathOf(const QByteArray& head)
{
    // "GET /feed.json HTTP/1.1" splits into three parts and yields "/feed.json", with any query
    // still attached. Any other count of parts yields an empty path.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    return requestLine.size() == 3 ? QString::fromLatin1(requestLine[1]) : QString();
}

}  // namespace

// One client connection: reads the request head, then sends the answer for
// its path at the answer's pace.
class Connection : public QObject {
public:
    // The socket is the parent, so the connection is deleted along with it.
    Connection(QSslSocket* socket, FeedServer& server) : QObject(socket), socket_(socket), server_(server)
    {
        connect(socket, &QSslSocket::readyRead, this, &Connection::readRequest);
        connect(socket, &QSslSocket::bytesWritten, this, &Connection::streamMore);
        connect(socket, &QSslSocket::encryptedBytesWritten, this, &Connection::streamMore);
        connect(&dripTimer_, &QTimer::timeout, this, &Connection::dripNext);
    }

private:
    void readRequest()
    {
        head_ += socket_->readAll();
        // A head may come in pieces, so it is gathered until its blank line. Once an answer is
        // chosen, later bytes change nothing: one request per connection.
        if (answer_ || !head_.contains("\r\n\r\n"))
            return;
        server_.requests_.append(head_.left(head_.indexOf("\r\n\r\n")));
        // The answer is held as a copy, so a later answer() call affects new requests but not this
        // one.
        answer_ = server_.answerFor(pathOf(head_));
        switch (answer_->pace) {
        case Answer::Pace::AtOnce:
            write(answer_->bytes);
            // Qt closes the socket after the bytes already written have gone out.
            socket_->disconnectFromHost();
            break;
        case Answer::Pace::Drip:
            dripTimer_.start(answer_->interval);
            break;
        case Answer::Pace::Never:
            break;
        case Answer::Pace::Endless:
            write(answer_->bytes);
            streamMore();
            break;
        }
    }

    void dripNext()
    {
        if (dripped_ < answer_->bytes.size())
            write(answer_->bytes.mid(dripped_++, 1));
    }

    // Keeps a little in flight, so that the stream goes on as fast as the
    // client reads and stops when it goes away.
    void streamMore()
    {
        const qint64 inFlight = socket_->bytesToWrite() + socket_->encryptedBytesToWrite();
        // The TLS handshake also fires encryptedBytesWritten, before there is an answer to look
        // at.
        if (answer_ && answer_->pace == Answer::Pace::Endless && inFlight < streamChunk &&
            socket_->state() == QAbstractSocket::ConnectedState)
            write(QByteArray(streamChunk, ' '));
    }

    void write(const QByteArray& bytes) { server_.bytesSent_ += socket_->write(bytes); }

    QSslSocket* socket_;
    FeedServer& server_;
    QByteArray head_;
    std::optional<Answer> answer_;
    qsizetype dripped_ = 0;
    QTimer dripTimer_;
};

QByteArray httpResponse(int code, const QByteArray& body, const QByteArray& extraHeaders)
{
    return "HTTP/1.1 " + QByteArray::number(code) +
           " Answer\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

FeedServer::FeedServer(std::optional<ServerIdentity> identity) : identity_(std::move(identity))
{
    // Port 0 lets the system choose; url() reads the port back.
    if (!listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the test server cannot listen: " + errorString().toStdString());
}

QUrl FeedServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(identity_ ? "https" : "http").arg(serverPort()).arg(path));
}

Answer FeedServer::answerFor(const QString& path) const
{
    return answers_.value(path, Answer{httpResponse(404, "{}")});
}

void FeedServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    ++openConnections_;
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
        --openConnections_;
        // Deferred, because the socket is still emitting the signal that led here.
        socket->deleteLater();
    });
    new Connection(socket, *this);
    if (identity_) {
        // The handshake presents these two, so they must be set before it starts.
        socket->setLocalCertificate(identity_->certificate);
        socket->setPrivateKey(identity_->key);
        socket->startServerEncryption();
    }
}

}  // namespace korv::test
