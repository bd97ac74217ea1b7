#include "XSession.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include <xcb/xcb.h>
#include <QDeadlineTimer>
#include <QRegularExpression>

#include "Program.h"

namespace korv::test {

namespace {

constexpr int startTimeoutMs = 20000;

// Waits until the process prints a line that matches pattern, and returns
// it; empty when the process ends or the time is up first.
QString awaitLine(QProcess& process, const QRegularExpression& pattern)
{
    const QDeadlineTimer deadline(startTimeoutMs);
    while (!deadline.hasExpired()) {
        while (process.canReadLine()) {
            if (const QString line = QString::fromUtf8(process.readLine()).trimmed(); pattern.match(line).hasMatch())
                return line;
        }
        if (process.state() != QProcess::Running)
            return {};
        process.waitForReadyRead(int(deadline.remainingTime()));
    }
    return {};
}

// text as an extended regular expression that matches only itself.
QString literally(const QString& text)
{
    QString pattern;
    for (const QChar c : text) {
        if (QStringLiteral("\\^$.|?*+()[]{}").contains(c))
            pattern += u'\\';
        pattern += c;
    }
    return u'^' + pattern + u'$';
}

bool started(QProcess& process, const QString& name)
{
    if (process.waitForStarted(startTimeoutMs))
        return true;
    qWarning("%s did not start: %s", qPrintable(name), qPrintable(process.errorString()));
    return false;
}

}  // namespace

// A client of the display of its own that reads the startup notification
// messages: the pieces of 20 bytes that go to the root window, the first
// of type _NET_STARTUP_INFO_BEGIN, up to the terminating zero byte.
struct XSession::Listener {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t first = XCB_ATOM_NONE;
    xcb_atom_t more = XCB_ATOM_NONE;
    QByteArray partial;

    ~Listener()
    {
        if (connection)
            xcb_disconnect(connection);
    }

    xcb_atom_t atom(const char* name) const
    {
        auto* reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // A whole message, once its last piece has come; empty before.
    QString take(const xcb_client_message_event_t& piece)
    {
        if (piece.type == first)
            partial.clear();
        else if (piece.type != more)
            return {};
        const auto* bytes = reinterpret_cast<const char*>(piece.data.data8);
        const qsizetype length = qstrnlen(bytes, 20);
        partial.append(bytes, length);
        if (length == 20)
            return {};
        return QString::fromUtf8(std::exchange(partial, {}));
    }
};

XSession::XSession() = default;

XSession::~XSession()
{
    listener_.reset();
    stop(manager_);
    stop(server_);
}

bool XSession::start()
{
    endWithTheTest(server_);
    endWithTheTest(manager_);
    // The server picks the first free display and prints its number once it
    // accepts clients.
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!started(server_, QStringLiteral("Xvfb")))
        return false;
    const QString number = awaitLine(server_, QRegularExpression(QStringLiteral("^[0-9]+$")));
    if (number.isEmpty()) {
        qWarning("Xvfb did not come up: %s", server_.readAllStandardError().constData());
        return false;
    }
    display_ = u':' + number;

    // openbox runs its start-up command once it manages the screen (it
    // prints its complaints on the same channel).
    manager_.setProcessEnvironment(environment());
    manager_.start(QStringLiteral("openbox"),
                   {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("echo managing")});
    if (!started(manager_, QStringLiteral("openbox")))
        return false;
    if (awaitLine(manager_, QRegularExpression(QStringLiteral("^managing$"))).isEmpty()) {
        qWarning("openbox did not come up: %s", manager_.readAllStandardError().constData());
        return false;
    }
    return true;
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

QStringList XSession::windowsTitled(const QString& title) const
{
    QStringList titled;
    for (const QString& window : search({QStringLiteral("--name"), literally(title)})) {
        // The search ignores letter case.
        if (lines({QStringLiteral("getwindowname"), window}) == QStringList{title})
            titled << window;
    }
    return titled;
}

QStringList XSession::windowsOfClass(const QString& windowClass) const
{
    return search({QStringLiteral("--class"), literally(windowClass)});
}

QString XSession::activeWindow() const { return lines({QStringLiteral("getactivewindow")}).value(0); }

QSize XSession::size(const QString& window) const
{
    QSize size;
    for (const QString& line : lines({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})) {
        if (line.startsWith(QStringLiteral("WIDTH=")))
            size.setWidth(line.mid(6).toInt());
        else if (line.startsWith(QStringLiteral("HEIGHT=")))
            size.setHeight(line.mid(7).toInt());
    }
    return size;
}

bool XSession::requestSize(const QString& window, QSize size) const
{
    return xdotool(
               {QStringLiteral("windowsize"), window, QString::number(size.width()), QString::number(size.height())})
        .has_value();
}

bool XSession::minimize(const QString& window) const
{
    return xdotool({QStringLiteral("windowminimize"), window}).has_value();
}

bool XSession::listenForStartupMessages()
{
    listener_ = std::make_unique<Listener>();
    listener_->connection = xcb_connect(display_.toUtf8().constData(), nullptr);
    if (xcb_connection_has_error(listener_->connection)) {
        qWarning("The display %s cannot be reached", qPrintable(display_));
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(listener_->connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(listener_->connection, root, XCB_CW_EVENT_MASK, &mask);
    listener_->first = listener_->atom("_NET_STARTUP_INFO_BEGIN");
    listener_->more = listener_->atom("_NET_STARTUP_INFO");
    return listener_->first != XCB_ATOM_NONE && listener_->more != XCB_ATOM_NONE;
}

QStringList XSession::startupMessages()
{
    QStringList messages;
    while (xcb_generic_event_t* event = xcb_poll_for_event(listener_->connection)) {
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            if (QString message = listener_->take(*reinterpret_cast<xcb_client_message_event_t*>(event));
                !message.isEmpty())
                messages << message;
        }
        std::free(event);
    }
    return messages;
}

QStringList XSession::search(const QStringList& criteria) const
{
    // A search fails when a window goes while it looks, as the windows that
    // a program makes and drops during its start do: it is asked again.
    constexpr int tries = 20;
    for (int i = 0; i < tries; ++i) {
        if (auto found = xdotool(QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible")} + criteria))
            return *found;
    }
    qWarning("xdotool could not search for %s", qPrintable(criteria.join(u' ')));
    return {};
}

std::optional<QStringList> XSession::xdotool(const QStringList& arguments) const
{
    QProcess run;
    run.setProcessEnvironment(environment());
    run.start(QStringLiteral("xdotool"), arguments);
    if (!run.waitForFinished(startTimeoutMs) || run.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    // Status 1 with nothing said is a search that found nothing; anything
    // on the error channel is a failure (an X error, no active window).
    const bool quiet = run.readAllStandardError().isEmpty();
    if (!quiet || (run.exitCode() != 0 && run.exitCode() != 1))
        return std::nullopt;
    return QString::fromUtf8(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList XSession::lines(const QStringList& arguments) const { return xdotool(arguments).value_or(QStringList()); }

}  // namespace korv::test
