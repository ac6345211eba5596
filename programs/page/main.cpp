// The program in a web browser: the page calls tervok_run with the name of
// the file it holds, once for each file the user opens, and awaits the end.

#include <memory>

#include "app/program_state.h"
#include "app/startup.h"
#include "platform/web/web_platform.h"

extern "C" int tervok_run(const char* fileName) {
    // Each run starts afresh, as a new process would, with stores of its own.
    auto state = std::make_unique<tervok::ProgramState>();
    tervok::WebPlatform platform;
    const char* argv[] = {"tervok", fileName, nullptr};
    return tervok::runProgram(2, argv, *state, platform);
}
