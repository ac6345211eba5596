/*
 * Reads and parses the script before any program state is made, then runs the program on a
 * headless platform with a script driver attached. The driver gets two callbacks, one that writes
 * shots and one that judges whether a file may be changed, and both rest on the same guard over
 * the model files. A failure the driver has recorded outranks the status the program returns.
 */
#include "tools/replay/replay_run.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/startup.h"
#include "model/printable_text.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/replay_script.h"
#include "platform/headless/script_driver.h"
#include "platform/headless/script_file.h"
#include "platform/system/output_file.h"
#include "tools/command_line/skin_tool_hint.h"
#include "tools/replay/shot_file.h"
#include "tools/skin/skin_follow.h"

namespace tervok {
namespace {

// The script's name and the line's message may hold any byte: escaped, each
// error stays one line and nothing reaches the terminal as a command.
void reportScriptError(const char* script, const ScriptError& error) {
    char name[PrintableNameBytes];
    // Room for four output characters per message byte and the closing null: a 10-byte message
    // gets 41.
    std::string message(4 * error.message.size() + 1, '\0');
    printable(error.message.c_str(), message.data(), message.size());
    std::fprintf(stderr, "%s:%d: %s\n", printable(script, name, sizeof name), error.line,
                 message.c_str());
}

} // namespace

int replayProgram(const char* modelFile, const char* scriptPath, const char* shownName,
                  const char* otherModel, bool large, const char* followPng,
                  bool noFullbright) {
    std::string text, refusal;
    if (!readScriptFile(scriptPath, text, refusal)) {
        std::fprintf(stderr, "%s\n", refusal.c_str());
        return FailureStatus;
    }
    ReplayScript script;
    ScriptError error;
    if (!parseReplayScript(text, script, error)) {
        reportScriptError(scriptPath, error);
        return FailureStatus;
    }

    auto platform = std::make_unique<HeadlessPlatform>();
    auto state = std::make_unique<ProgramState>();
    state->model.image.shownName = shownName;
    state->model.image.skinsElsewhere = SkinToolHint;
    // Declared outside the if because state is handed just the bare pointer: the follower has to
    // live until runProgram returns.
    std::unique_ptr<FileFollower> follower;
    if (followPng != nullptr) {
        follower = std::make_unique<FileFollower>(followPng, noFullbright);
        state->following.picture = follower.get();
    }
    // Neither the model nor the file it is a copy of is the script's to change.
    const ScriptDriver::FileGuard mayChange = [modelFile, otherModel](const std::string& file,
                                                                      std::string& reason) {
        // True allows the change, so each match is negated; without an otherModel the second
        // comparison is skipped.
        return !isTheModelFile(file.c_str(), modelFile, reason) &&
               (otherModel == nullptr || !isTheModelFile(file.c_str(), otherModel, reason));
    };
    // runProgram is never handed the driver, which is tied to the run through the platform alone,
    // so it is built before the run.
    ScriptDriver driver(
        script, *platform,
        [modelFile, mayChange](const std::string& file, const std::uint8_t* frame,
                               const PaletteTable& palette, std::string& reason) {
            // The guard comes first because writeShotFile compares the file with modelFile alone
            // and knows nothing of otherModel.
            return mayChange(file, reason) &&
                   writeShotFile(file, modelFile, frame, palette, reason);
        },
        mayChange);
    const ModelCommandLine line = modelCommandLine(modelFile, large);
    const int status = runProgram(line.argc, line.argv, *state, *platform);
    // Looked at before status is returned: a failed script gives FailureStatus even if the program
    // ended with 0.
    if (driver.failure()) {
        reportScriptError(scriptPath, *driver.failure());
        return FailureStatus;
    }
    return status;
}

} // namespace tervok
