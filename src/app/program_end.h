#pragma once
// The ends of the program that other windows than the main one decide (the list's and the login's
// "&Exit", "Unable to Connect!", the refusal of a second login). Tests replace the ending.

#include <functional>

namespace app {

// Ends the program: the session connection is closed and the event loop left.
void endProgram();
// Replaces what endProgram does (empty: back to the real ending).
void setEndProgramHook(std::function<void()> hook);

}  // namespace app
