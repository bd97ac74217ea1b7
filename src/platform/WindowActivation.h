#pragma once

#include "AppActivation.h"

namespace korv {

// Raises the application's visible windows, restoring the minimized ones,
// and activates the modal one if one is open, else the window.
class WindowActivation : public AppActivation {
public:
    void bringToFront() override;
};

}  // namespace korv
