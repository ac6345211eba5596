// tervok-replay MODEL SCRIPT: runs tervok on MODEL without a window, the
// pointer and keys coming from SCRIPT (see platform/headless/replay_script.h).
// The program's own messages go to standard output as tervok prints them;
// the tool's own errors go to standard error. The exit status is the
// program's, or -1 for a bad script.

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/startup.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/replay_script.h"
#include "platform/headless/script_driver.h"
#include "platform/system/output_file.h"
#include "tools/replay/shot_file.h"

namespace {

bool readText(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    return !in.bad();
}

void reportScriptError(const char* script, const tervok::ScriptError& error) {
    std::fprintf(stderr, "%s:%d: %s\n", script, error.line, error.message.c_str());
}

} // namespace

int main(int argc, char** argv) {
    using namespace tervok;
    letOverlongWritesFail();
    if (argc != 3) {
        std::fputs("Usage: tervok-replay MODEL SCRIPT\n", stderr);
        return FailureStatus;
    }
    const char* scriptPath = argv[2];
    std::string text;
    if (!readText(scriptPath, text)) {
        std::fprintf(stderr, "Cannot read script %s\n", scriptPath);
        return FailureStatus;
    }
    ReplayScript script;
    ScriptError error;
    if (!parseReplayScript(text, script, error)) {
        reportScriptError(scriptPath, error);
        return FailureStatus;
    }

    auto platform = std::make_unique<HeadlessPlatform>();
    platform->echoConsole = true;
    auto state = std::make_unique<ProgramState>();
    ScriptDriver driver(script, *platform, writeShotFile);
    const char* programArgs[] = {"tervok", argv[1], nullptr};
    const int status = runProgram(2, programArgs, *state, *platform);
    if (driver.failure()) {
        reportScriptError(scriptPath, *driver.failure());
        return FailureStatus;
    }
    return status;
}
