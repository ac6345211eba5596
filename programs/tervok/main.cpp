// The windowed program: the whole of tervok on the SDL platform.

#include <cstdio>

#include "app/program_state.h"
#include "app/startup.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/system/write_signals.h"
#include "programs/tervok/help_text.h"
#include "tools/command_line/program_request.h"
#include "tools/command_line/skin_tool_hint.h"

int main(int argc, char** argv) {
    using namespace tervok;
    letFailedWritesFail();
    // Answered before the window or the model is touched.
    if (const ProgramRequest request = programRequest(argc, argv); request != ProgramRequest::Run) {
        std::fputs(requestAnswer(request, "tervok", TervokHelpText).c_str(), stdout);
        return 0;
    }
    // Static, like the stores it holds: the model image alone is 400 KB.
    static ProgramState state;
    state.model.image.skinsElsewhere = SkinToolHint;
    const RunArguments arguments = takeRunArguments(argc, argv);
    SdlPlatform platform(arguments.count > 0 ? arguments.rest[0] : "");
    const int status = runProgram(argc, argv, state, platform);
    if (status == FailureStatus && platform.endSignal() == 0) {
        platform.showRefusal();
    }
    return exitStatusAfter(platform.endSignal(), status);
}
