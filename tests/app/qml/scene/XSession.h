#pragma once

#include <memory>
#include <optional>

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

struct xcb_connection_t;

namespace korv::test {

// A display of the test's own: an Xvfb server on a free display number with
// the openbox window manager on it, both ended with the object.
class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Starts the server and the window manager and waits until both are
    // ready; false (with a warning) when either does not come up.
    bool start();
    // The environment for a program on this display, on Qt's X11 platform.
    QProcessEnvironment environment() const;

    // The visible windows whose title is exactly title, or whose X11 window
    // class is exactly windowClass.
    QStringList windowsTitled(const QString& title) const;
    QStringList windowsOfClass(const QString& windowClass) const;
    // The window that has the focus; empty when none.
    QString activeWindow() const;
    // The window's size as the server has it.
    QSize size(const QString& window) const;
    // Asks for a new size, as a user's drag or a program would: the window
    // manager decides what the window gets.
    bool requestSize(const QString& window, QSize size) const;
    bool minimize(const QString& window) const;

    // Starts listening for the startup notification messages that clients
    // send to the root window; false when the display cannot be reached.
    bool listenForStartupMessages();
    // The messages received since, whole, each once.
    QStringList startupMessages();

private:
    // The visible windows that meet xdotool's search criteria.
    QStringList search(const QStringList& criteria) const;
    // Runs xdotool on this display: its output lines, none when it fails.
    std::optional<QStringList> xdotool(const QStringList& arguments) const;
    // The same, a failure read as no lines (a search that finds nothing).
    QStringList lines(const QStringList& arguments) const;

    struct Listener;
    std::unique_ptr<Listener> listener_;
    QProcess server_;
    QProcess manager_;
    QString display_;
};

}  // namespace korv::test
