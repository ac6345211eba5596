// The windowed program: the whole of tervok on the SDL platform.

#include <cstdio>
#include <cstring>

#include "app/program_state.h"
#include "app/startup.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/system/write_signals.h"
#include "programs/tervok/help_text.h"
#include "tools/command_line/program_request.h"

int main(int argc, char** argv) {
    using namespace tervok;
    letFailedWritesFail();
    // --square-pixels, before the model, shows each frame pixel square rather
    // than 1.2 times as tall as wide: the rest of the command line is the
    // usual one, the option taken out.
    PixelShape shape = PixelShape::Screen;
    if (argc > 1 && std::strcmp(argv[1], "--square-pixels") == 0) {
        shape = PixelShape::Square;
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    // Answered before the window or the model is touched.
    if (const ProgramRequest request = programRequest(argc, argv); request != ProgramRequest::Run) {
        std::fputs(requestAnswer(request, "tervok", TervokHelpText).c_str(), stdout);
        return 0;
    }
    // Static, like the stores it holds: the model image alone is 400 KB.
    static ProgramState state;
    SdlPlatform platform(argc > 1 ? argv[1] : "", shape);
    const int status = runProgram(argc, argv, state, platform);
    return exitStatusAfter(platform.endSignal(), status);
}
