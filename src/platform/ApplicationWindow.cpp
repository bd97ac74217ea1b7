/*
 * Prefers the focused window, then searches the top-level ones, passing over hidden windows and
 * those transient for another.
 */
#include "ApplicationWindow.h"

#include <QGuiApplication>
#include <QWindow>

namespace korv {

QWindow* applicationWindow()
{
    if (QWindow* focus = QGuiApplication::focusWindow())
        return focus;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && !window->transientParent())
            return window;
    }
    return nullptr;
}

}  // namespace korv
