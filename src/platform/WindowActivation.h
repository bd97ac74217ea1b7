#pragma once

#include "AppActivation.h"

namespace korv {

// Raises and activates the application's visible windows.
class WindowActivation : public AppActivation {
public:
    void bringToFront() override;
};

}  // namespace korv
