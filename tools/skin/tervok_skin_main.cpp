// tervok-skin: a model's skins out to PNG images and back in, and more (see
// tools/skin/skin_tool.h). Results go to standard output, the one line of a
// failure to standard error.

#include <cstdio>
#include <new>

#include "platform/system/output_file.h"
#include "tools/skin/skin_tool.h"

int main(int argc, char** argv) {
    using namespace tervok;
    letOverlongWritesFail();
    try {
        SkinToolOutput output;
        const int status = runSkinTool(argc, argv, output);
        std::fputs(output.report.c_str(), stdout);
        std::fputs(output.error.c_str(), stderr);
        return status;
    } catch (const std::bad_alloc&) {
        std::fputs("tervok-skin: out of memory; no file was changed\n", stderr);
        return SkinToolFailure;
    }
}
