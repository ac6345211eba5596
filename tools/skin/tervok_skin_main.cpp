// tervok-skin: a model's skin out to a PNG image and back in (see
// tools/skin/skin_tool.h). Results go to standard output, the one line of a
// failure to standard error.

#include <cstdio>
#include <memory>

#include "platform/headless/headless_platform.h"
#include "tools/skin/skin_tool.h"

int main(int argc, char** argv) {
    using namespace tervok;
    // Only its files are used; it holds a frame store, so not on the stack.
    auto platform = std::make_unique<HeadlessPlatform>();
    SkinToolOutput output;
    const int status = runSkinTool(argc, argv, *platform, output);
    std::fputs(output.report.c_str(), stdout);
    std::fputs(output.error.c_str(), stderr);
    return status;
}
