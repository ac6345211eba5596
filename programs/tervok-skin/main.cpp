// tervok-skin: a model's skins out to PNG images and back in, and more (see
// tools/skin/skin_tool.h). Results go to standard output, the one line of a
// failure to standard error.

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/system/end_signals.h"
#include "platform/system/write_signals.h"
#include "programs/tervok-skin/help_text.h"
#include "programs/tervok-skin/tervok_runner.h"
#include "tools/command_line/program_request.h"
#include "tools/skin/skin_tool.h"

int main(int argc, char** argv) {
    using namespace tervok;
    letFailedWritesFail();
    if (const ProgramRequest request = programRequest(argc, argv); request != ProgramRequest::Run) {
        std::fputs(requestAnswer(request, "tervok-skin", SkinHelpText).c_str(), stdout);
        return 0;
    }
    // While paint holds its copy beside the model, an end request (Ctrl+C,
    // kill) is only marked: tervok ends at its next look, and the copy is
    // removed before the program ends with 128 + the signal.
    EndSignals endSignals;
    if (argc > 1 && std::strcmp(argv[1], "paint") == 0) {
        endSignals.catchThem();
    }
    try {
        SkinToolOutput output;
        const int status = runSkinTool(argc, argv, output, runTervokForPaint);
        std::fputs(output.report.c_str(), stdout);
        std::fputs(output.error.c_str(), stderr);
        return exitStatusAfter(EndSignals::received(), status);
    } catch (const std::bad_alloc&) {
        std::fputs("tervok-skin: out of memory; no file was changed\n", stderr);
        return SkinToolFailure;
    }
}
