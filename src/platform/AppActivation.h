#pragma once

#include "LaunchTokens.h"

namespace korv {

// Brings the application in front of other applications.
class AppActivation {
public:
    virtual ~AppActivation() = default;
    // launch: the tokens of a start that asked for it, which let the
    // desktop give the window the focus; none when the program itself asks.
    virtual void bringToFront(const LaunchTokens& launch) = 0;
};

}  // namespace korv
