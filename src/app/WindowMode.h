#pragma once

// The entry of the window library: builds the scene and runs the event loop
// until the user quits. Looked up by name when the program opens a window.
extern "C" __attribute__((visibility("default"))) int korvRunWindowMode(int argc, char** argv);
