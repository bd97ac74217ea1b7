#pragma once

namespace korv {

// Builds the scene and runs the event loop until the user quits.
int runWindowMode(int argc, char** argv);

}  // namespace korv
