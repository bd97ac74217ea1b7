#include "WindowActivation.h"

#include <QGuiApplication>
#include <QWindow>

#include "X11Startup.h"

namespace korv {

namespace {

// Qt's Wayland shell reads the token from the environment as it asks for
// the focus, and takes it out again; it is taken out here too where Qt did
// not read it, so that no program started later inherits it. A launcher
// that knows only the startup notification gives the token as the startup
// id, as GTK reads it too.
void requestActivation(QWindow& window, const LaunchTokens& launch)
{
    const QString token = launch.activationToken.isEmpty() ? launch.startupId : launch.activationToken;
    const bool withToken = !token.isEmpty() && QGuiApplication::platformName().startsWith(u"wayland");
    if (withToken)
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    window.requestActivate();
    if (withToken)
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

}  // namespace

void WindowActivation::bringToFront(const LaunchTokens& launch)
{
    QWindow* focus = QGuiApplication::modalWindow();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        // A minimized window comes back at its size before.
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->raise();
        if (!focus)
            focus = window;
    }
    // An open modal panel (the About panel, a folder dialog) stays in front
    // of the window and takes the keyboard.
    if (focus) {
        focus->raise();
        requestActivation(*focus, launch);
    }
    // The launch that asked is over: its launcher stops showing it as starting.
    if (!launch.startupId.isEmpty())
        X11Startup::complete(launch.startupId, focus);
}

}  // namespace korv
