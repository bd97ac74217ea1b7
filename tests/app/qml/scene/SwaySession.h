#pragma once

#include <optional>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace korv::test {

// A Wayland desktop of the test's own: sway on its headless backend, in a
// runtime folder of its own, ended with the object. sway refuses to run as
// root: run as root, the test starts it as the unprivileged user "nobody".
// A window asked to come forward with a valid activation token gets the
// focus.
class SwaySession {
public:
    SwaySession() = default;
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    // Starts sway and waits until it answers; false (with a warning) when
    // it does not come up.
    bool start();
    // The environment for a program on this desktop, on Qt's Wayland platform.
    QProcessEnvironment environment() const;

    // The app id of the window that has the focus; empty when none has it.
    QString focusedAppId() const;
    // Turns to an empty workspace, as a user turning to other work would:
    // no window has the focus there.
    bool showEmptyWorkspace() const;
    // A fresh activation token, as a launcher asks for one; empty when the
    // compositor gives none.
    QString activationToken() const;

private:
    // Runs a program on this desktop: its standard output, none on failure.
    std::optional<QByteArray> run(const QString& program, const QStringList& arguments) const;

    QTemporaryDir runtime_;
    QProcess sway_;
    QString socket_;
    mutable int workspacesShown_ = 0;
};

}  // namespace korv::test
