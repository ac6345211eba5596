#pragma once
// The passes of the program: each builds one whole frame and presents it.

#include "app/program_state.h"
#include "platform/platform.h"
#include "platform/scan_codes.h"

namespace tervok {

// One pass: builds a whole frame and presents it. Gives false, without
// presenting, when it saw Escape or the window was closed.
bool runPass(ProgramState& state, Platform& platform);
// Passes until Escape, then restores the keyboard handler.
void runInteractionLoop(ProgramState& state, Platform& platform);
// Draws the question over the frame so far, presents it, and waits for Y or N
// (nothing else answers, Escape included). Gives true for yes; a window
// closed meanwhile counts as no.
bool promptSave(ProgramState& state, Platform& platform);

} // namespace tervok
