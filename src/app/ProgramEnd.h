#pragma once
// Ending the program once its settings are saved: after the Exit command has
// prepared every window, or when the last window has closed. The windows left
// are not closed one by one; they go with the program.

#include <functional>

void EndProgram();

// Replaces what ending does (tests record it instead of ending the test
// program); an empty function restores the default, leaving the event loop.
// Returns the one installed before.
std::function<void()> InstallProgramEnd(std::function<void()> end);
