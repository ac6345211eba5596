// tervok-replay MODEL SCRIPT: runs tervok on MODEL without a window, the
// pointer and keys coming from SCRIPT (see platform/headless/replay_script.h).
// The program's own messages go to standard output as tervok prints them;
// the tool's own errors go to standard error. The exit status is the
// program's, or -1 for a bad script.

#include <cstdio>

#include "app/startup.h"
#include "platform/system/write_signals.h"
#include "programs/tervok-replay/help_text.h"
#include "tools/command_line/program_request.h"
#include "tools/replay/replay_run.h"

int main(int argc, char** argv) {
    using namespace tervok;
    letFailedWritesFail();
    if (const ProgramRequest request = programRequest(argc, argv); request != ProgramRequest::Run) {
        std::fputs(requestAnswer(request, "tervok-replay", ReplayHelpText).c_str(), stdout);
        return 0;
    }
    const RunArguments arguments = takeRunArguments(argc, argv);
    if (arguments.count != 2) {
        std::fputs("Usage: tervok-replay [--large] MODEL SCRIPT\n", stderr);
        return FailureStatus;
    }
    return replayProgram(arguments.rest[0], arguments.rest[1], nullptr, arguments.large);
}
