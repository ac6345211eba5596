/*
 * Runs tervok for the paint command and hands its exit status back to the caller.
 * runTervokForPaint takes the headless replay when a script is given and the window otherwise. A
 * build without TERVOK_SKIN_HAS_WINDOW keeps the replay, while its runInWindow prints one line and
 * returns FailureStatus.
 */
#include "programs/tervok-skin/tervok_runner.h"

#include <cstdio>
#include <memory>

#include "app/program_state.h"
#include "app/startup.h"
#include "tools/command_line/skin_tool_hint.h"
#include "tools/replay/replay_run.h"
#include "tools/skin/skin_follow.h"
#ifdef TERVOK_SKIN_HAS_WINDOW
#include "platform/sdl/sdl_platform.h"
#endif

namespace tervok {
namespace {

#ifdef TERVOK_SKIN_HAS_WINDOW
int runInWindow(const char* modelFile, const char* modelName, bool large,
                const PaintFollow& follow) {
    // On the heap because the state is large: its model image alone is 400 KB.
    auto state = std::make_unique<ProgramState>();
    state->model.image.shownName = modelName;
    state->model.image.skinsElsewhere = SkinToolHint;
    // The state gets only this object's address, so it is declared outside the condition below and
    // lives until runProgram has returned.
    FileFollower follower(follow.png != nullptr ? follow.png : "", follow.noFullbright);
    if (follow.png != nullptr) {
        state->following.picture = &follower;
    }
    SdlPlatform platform(modelName);
    const ModelCommandLine line = modelCommandLine(modelFile, large);
    const int status = runProgram(line.argc, line.argv, *state, platform);
    // Ended by a signal: its status as a shell reports it, once the copy is gone.
    return exitStatusAfter(platform.endSignal(), status);
}
#else
int runInWindow(const char*, const char*, bool, const PaintFollow&) {
    std::fputs("This tervok-skin was built without a window: paint needs --replay SCRIPT\n",
               stderr);
    return FailureStatus;
}
#endif

} // namespace

int runTervokForPaint(const char* modelFile, const char* modelName, const char* replayScript,
                      const char* modelPath, bool large, const PaintFollow& follow) {
    if (replayScript != nullptr) {
        return replayProgram(modelFile, replayScript, modelName, modelPath, large, follow.png,
                             follow.noFullbright);
    }
    return runInWindow(modelFile, modelName, large, follow);
}

} // namespace tervok
