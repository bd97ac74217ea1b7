#include "WindowActivation.h"

#include <QGuiApplication>
#include <QWindow>

namespace korv {

void WindowActivation::bringToFront()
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
        focus->requestActivate();
    }
}

}  // namespace korv
