#include "WindowActivation.h"

#include <QGuiApplication>
#include <QWindow>

namespace korv {

void WindowActivation::bringToFront()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        window->raise();
        window->requestActivate();
    }
}

}  // namespace korv
