#pragma once

namespace korv {

// Loads the window library from the bundle's Frameworks folder and runs its
// window mode; returns its exit status, or 1 after saying on standard error
// why the library could not be loaded.
int runWindowMode(int argc, char** argv);

}  // namespace korv
