/*
 * Runs sway without a screen as a child process, in a runtime folder of its own, and talks to it
 * through helper programs. start() comes first: it writes the config, launches sway and waits for
 * its sockets, leaving the IPC socket's path in socket_. environment() turns that path and the
 * folder into what a client needs, and run() gives this environment to its helper. The focus
 * query, the workspace switch and the activation token all rest on run().
 */
#include "SwaySession.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include "Program.h"

namespace korv::test {

namespace {

// Each wait gets it anew: start() may spend 20 s on the process, 20 s on the sockets, and up to 20
// s more on a swaymsg begun just before the deadline.
constexpr int startTimeoutMs = 20000;
// The user that sway runs as when the test runs as root.
constexpr uid_t nobody = 65534;

// The app id of the focused window below node; empty when the focus is on
// something else (a workspace) or not there.
QString focusedBelow(const QJsonObject& node)
{
    if (node.value(u"focused").toBool())
        return node.value(u"app_id").toString();
    // Sway keeps floating windows in a list apart from the tiled ones, so both are searched, depth
    // first.
    for (const char16_t* children : {u"nodes", u"floating_nodes"}) {
        for (const QJsonValue child : node.value(children).toArray()) {
            if (QString found = focusedBelow(child.toObject()); !found.isEmpty())
                return found;
        }
    }
    return {};
}

}  // namespace

SwaySession::~SwaySession() { stop(sway_); }

bool SwaySession::start()
{
    const QString folder = runtime_.path();
    QFile config(folder + QStringLiteral("/config"));
    // With "focus", a window's activation request moves the focus to it instead of marking it
    // urgent.
    if (!config.open(QIODevice::WriteOnly) || config.write("xwayland disable\nfocus_on_window_activation focus\n") < 0)
        return false;
    // Flushes the buffered text, so that sway reads the whole config.
    config.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    environment.insert(QStringLiteral("HOME"), folder);
    // No display, input device or GPU is needed: the output is virtual and pixman draws in
    // software.
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    sway_.setProcessEnvironment(environment);
    sway_.setProcessChannelMode(QProcess::ForwardedChannels);
    endWithTheTest(sway_);
    QStringList command{QStringLiteral("sway"), QStringLiteral("--config"), config.fileName()};
    if (geteuid() == 0) {
        // Sway makes its sockets in this folder, so its user must own it before the start.
        if (chown(QFile::encodeName(folder).constData(), nobody, nobody) != 0)
            return false;
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                              QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")} +
                  command;
    }
    // start() takes the list by reference, so it sees it without the program name, whichever
    // argument is evaluated first.
    sway_.start(command.takeFirst(), command);
    if (!sway_.waitForStarted(startTimeoutMs)) {
        qWarning("sway did not start: %s", qPrintable(sway_.errorString()));
        return false;
    }
    // It makes its sockets in the runtime folder once it takes clients.
    const QDeadlineTimer deadline(startTimeoutMs);
    // Ends early when sway exits, rather than waiting out the deadline.
    while (!deadline.hasExpired() && sway_.state() == QProcess::Running) {
        const QDir runtime(folder);
        const QStringList ipc = runtime.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
        // Sockets are listed under QDir::System. The single "?" takes "wayland-1" but not
        // "wayland-1.lock".
        const QStringList displays = runtime.entryList({QStringLiteral("wayland-?")}, QDir::System);
        if (!ipc.isEmpty() && !displays.isEmpty()) {
            // Set before run(), whose environment passes it on as SWAYSOCK; a socket file may
            // exist before sway answers, hence the get_version query.
            socket_ = runtime.filePath(ipc.first());
            if (run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_version")}))
                return true;
        }
        QThread::msleep(50);
    }
    qWarning("sway did not come up");
    return false;
}

QProcessEnvironment SwaySession::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QDir runtime(runtime_.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"),
                       runtime.entryList({QStringLiteral("wayland-?")}, QDir::System).value(0));
    environment.insert(QStringLiteral("SWAYSOCK"), socket_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // Keeps clients off an X display inherited from the desktop.
    environment.remove(QStringLiteral("DISPLAY"));
    return environment;
}

QString SwaySession::focusedAppId() const
{
    const auto tree = run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")});
    // Empty also when swaymsg fails, so a caller can't tell that from no window having focus.
    return tree ? focusedBelow(QJsonDocument::fromJson(*tree).object()) : QString();
}

bool SwaySession::showEmptyWorkspace() const
{
    // A name never used before: a workspace once turned to may hold a window now.
    const QString name = QStringLiteral("away-%1").arg(++workspacesShown_);
    return run(QStringLiteral("swaymsg"), {QStringLiteral("workspace"), name}).has_value();
}

QString SwaySession::activationToken() const
{
    return QString::fromUtf8(run(QStringLiteral(KORV_ACTIVATION_TOKEN_PATH), {}).value_or(QByteArray())).trimmed();
}

std::optional<QByteArray> SwaySession::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // A program that can't be started ends here too, as waitForFinished() then returns false.
    if (!process.waitForFinished(startTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

}  // namespace korv::test
