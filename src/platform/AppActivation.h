#pragma once

namespace korv {

// Brings the application in front of other applications.
class AppActivation {
public:
    virtual ~AppActivation() = default;
    virtual void bringToFront() = 0;
};

}  // namespace korv
