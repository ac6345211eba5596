#pragma once
// The program's whole life: arguments, the work area, the model file, the
// display, the interaction loop and shutdown.

#include "app/program_state.h"
#include "platform/platform.h"

namespace tervok {

inline constexpr int FailureStatus = -1;

// Gives the process's exit status.
int runProgram(int argc, const char* const* argv, ProgramState& state, Platform& platform);

} // namespace tervok
