#pragma once
// The passes of the program: each builds one whole frame and presents it.

#include "app/program_state.h"
#include "machine/platform.h"
#include "machine/scan_codes.h"

namespace tervok {

// How the save question ended.
enum class Answer {
    Yes,
    No,
    Close, // the user asked to close the window meanwhile
    End,   // the program must end now (a signal, the end of the input)
};

// One pass: builds a whole frame and presents it. Gives false, without
// presenting, when the program is to end: Escape, a request to end, or a
// window closed with nothing unsaved (else after the save question: Y and a
// save that worked, N, or a second close).
bool runPass(ProgramState& state, Platform& platform);
// Passes until the program is to end, then restores the keyboard handler.
void runInteractionLoop(ProgramState& state, Platform& platform);
// Draws the question over the frame so far, presents it, and waits for Y or
// N; nothing else answers, Escape included, but a close or a request to end
// ends the wait.
Answer promptSave(ProgramState& state, Platform& platform);

} // namespace tervok
