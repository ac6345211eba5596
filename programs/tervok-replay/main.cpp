// tervok-replay MODEL SCRIPT: runs tervok on MODEL without a window, the
// pointer and keys coming from SCRIPT (see platform/headless/replay_script.h).
// The program's own messages go to standard output as tervok prints them;
// the tool's own errors go to standard error. The exit status is the
// program's, -1 for a bad script, or 128 + the signal that ended it.

#include <cstdio>
#include <string>

#include "app/startup.h"
#include "platform/system/end_signals.h"
#include "platform/system/write_signals.h"
#include "programs/tervok-replay/help_text.h"
#include "tools/command_line/follow_option.h"
#include "tools/command_line/program_request.h"
#include "tools/replay/replay_run.h"

int main(int argc, char** argv) {
    using namespace tervok;
    letFailedWritesFail();
    if (const ProgramRequest request = programRequest(argc, argv); request != ProgramRequest::Run) {
        std::fputs(requestAnswer(request, "tervok-replay", ReplayHelpText).c_str(), stdout);
        return 0;
    }
    FollowOption follow;
    if (std::string error; !takeFollowOption(argc, argv, follow, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return FailureStatus;
    }
    const RunArguments arguments =
        takeRunArguments(static_cast<int>(follow.rest.size()) - 1, follow.rest.data());
    if (arguments.count != 2) {
        std::fputs("Usage: tervok-replay [--large] [--follow PNG [--no-fullbright]] MODEL SCRIPT\n",
                   stderr);
        return FailureStatus;
    }
    // As in the window: an end request (kill, a terminal gone) lets a save
    // under way finish, and the program ends at its next look with 128 + the
    // signal, leaving nothing beside the model.
    EndSignals endSignals;
    endSignals.catchThem();
    const int status = replayProgram(arguments.rest[0], arguments.rest[1], nullptr, nullptr,
                                     arguments.large, follow.png, follow.noFullbright);
    return exitStatusAfter(EndSignals::received(), status);
}
