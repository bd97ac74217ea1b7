#pragma once

namespace korv {

// Makes Return and Enter press the focused button, as Space does, in every
// window of the application: Qt Quick's buttons take only Space unless the
// platform theme says otherwise. Call once, once the application exists.
void pressButtonsWithReturn();

}  // namespace korv
