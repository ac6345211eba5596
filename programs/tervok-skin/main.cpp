// tervok-skin: a model's skins out to PNG images and back in, and more (see
// tools/skin/skin_tool.h). Results go to standard output, the one line of a
// failure to standard error.

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/system/end_signals.h"
#include "platform/system/output_file.h"
#include "tools/skin/skin_tool.h"
#include "programs/tervok-skin/tervok_runner.h"

int main(int argc, char** argv) {
    using namespace tervok;
    letOverlongWritesFail();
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
        const int signal = EndSignals::received();
        return signal != 0 ? 128 + signal : status;
    } catch (const std::bad_alloc&) {
        std::fputs("tervok-skin: out of memory; no file was changed\n", stderr);
        return SkinToolFailure;
    }
}
