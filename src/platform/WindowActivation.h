#pragma once

#include "AppActivation.h"

namespace korv {

// Raises the application's visible windows, restoring the minimized ones,
// and activates the modal one if one is open, else the window: on Wayland
// with the launch's activation token, on X11 ending the launch's startup
// notification.
class WindowActivation : public AppActivation {
public:
    void bringToFront(const LaunchTokens& launch) override;
};

}  // namespace korv
