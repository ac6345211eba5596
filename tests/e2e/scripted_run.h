#pragma once
// The real program, start-up to shutdown, on a copy of a model file, driven
// by a replay script through the same driver as tervok-replay. Every frame it
// presents is kept with the painting state of that moment, so that a test can
// go through a session frame for frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program_state.h"
#include "app/startup.h"
#include "tests/support/test_platform.h"
#include "platform/headless/replay_script.h"
#include "platform/headless/script_driver.h"
#include "tests/support/test_support.h"
#include "tests/model_writer/mdl_writer.h"

namespace tervok::testing {

using Bytes = std::vector<std::uint8_t>;

// What one presented frame showed, and what the program held right then.
struct PresentedFrame {
    Bytes frame; // the 64,000 palette indices
    Bytes skin;  // the first skin's pixels
    std::uint8_t selectedColour = 0;
    std::int16_t strokeActive = 0;
};

struct ScriptedRun {
    int status = -1;
    std::vector<PresentedFrame> presented; // in the order presented
    Bytes fileAtStart;
    Bytes fileAtEnd; // the copy on disk once the program has ended
    std::string console;
    // The program's state after the run: its model, header and layout.
    std::unique_ptr<ProgramState> state;

    const Model& model() const { return state->model; }
    int skinWidth() const { return state->model.header.Skinwidth; }
    int skinHeight() const { return state->model.header.Skinheight; }
    Bytes skinAtStart() const {
        const auto from = fileAtStart.begin() + state->model.layout.skinPixels;
        return {from, from + skinWidth() * skinHeight()};
    }
};

inline Bytes skinOf(const Model& model) {
    const std::uint8_t* pixels = model.skinPixels();
    return {pixels, pixels + model.header.Skinwidth * model.header.Skinheight};
}

// Runs the script on a copy of the model file named `fileName` in a scratch
// folder. Shots the script asks for are not written: the frames are kept here.
inline ScriptedRun runScript(const Bytes& modelFile, const std::string& scriptText,
                             const std::string& fileName = "model.mdl") {
    ScriptedRun run;
    run.fileAtStart = modelFile;
    run.state = std::make_unique<ProgramState>();
    ReplayScript script;
    ScriptError error;
    if (!parseReplayScript(scriptText, script, error)) {
        ADD_FAILURE() << "script line " << error.line << ": " << error.message;
        return run;
    }
    TempDir dir;
    const std::string path = writeFixture(dir, fileName, modelFile);
    auto platform = std::make_unique<TestPlatform>();
    ScriptDriver driver(script, *platform,
                        [](const std::string&, const std::uint8_t*, const PaletteTable&,
                           std::string&) {
                            return true;
                        });
    ProgramState& state = *run.state;
    platform->onPresent = [&run, &state](TestPlatform& p) {
        run.presented.push_back({Bytes(p.lastFrame, p.lastFrame + FrameBytes), skinOf(state.model),
                                 state.paint.selectedColour, state.paint.strokeActive});
    };
    const ModelCommandLine line = modelCommandLine(path.c_str(), largeRuns());
    run.status = runProgram(line.argc, line.argv, state, *platform);
    if (driver.failure()) {
        ADD_FAILURE() << "script line " << driver.failure()->line << ": "
                      << driver.failure()->message;
    }
    run.fileAtEnd = readBytes(path);
    run.console = platform->consoleOutput;
    return run;
}

inline Bytes sampleModel() {
    return readBytes(sourceDir() + "/samples/sample.mdl");
}

} // namespace tervok::testing
