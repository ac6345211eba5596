#pragma once
// The program's whole life: arguments, the work area, the model file, the
// display, the interaction loop and shutdown.

#include "app/program_state.h"
#include "machine/platform.h"

namespace tervok {

inline constexpr int FailureStatus = -1;

// The arguments after the program's name, the options before the model's
// name taken apart from it.
struct RunArguments {
    bool large = false;
    int count = 0;               // of those from the model's name on
    const char* const* rest = nullptr; // the model's name first
};
RunArguments takeRunArguments(int argc, const char* const* argv);

// The command line `tervok MODEL`, or with `large` `tervok --large MODEL`,
// for a program that runs tervok on one file.
struct ModelCommandLine {
    int argc = 0;
    const char* argv[4] = {};
};
ModelCommandLine modelCommandLine(const char* modelFile, bool large);

// The one large allocation, made once at start-up. Gives nullptr when the
// memory cannot be had; the default asks the system and never throws.
struct WorkAreaSource {
    WorkArea* (*allocate)();
};
WorkArea* allocateWorkArea();
inline constexpr WorkAreaSource SystemMemory = {allocateWorkArea};

// Everything before the first pass, on a fresh state: the arguments, the work
// area, the model file, the display and the one-time set-up of the loop.
// Gives false after a start-up failure, its message printed.
bool startUp(int argc, const char* const* argv, ProgramState& state, Platform& platform,
             const WorkAreaSource& memory = SystemMemory);

// The whole run: start-up, the passes until Escape, and the way back to text
// mode. Gives the process's exit status: FailureStatus after any start-up
// failure, 0 after Escape.
int runProgram(int argc, const char* const* argv, ProgramState& state, Platform& platform,
               const WorkAreaSource& memory = SystemMemory);

} // namespace tervok
