/*
 * Finds models to measure, starts the program on one and times its passes. Shared models other
 * than the zombie are listed by trial, after a real start-up gave the wanted result. Each start
 * goes through startUp with a command line like a user's and leaves its outcome in started, which
 * must be checked before a pass is run.
 */
#include "bench/bench_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/interaction_loop.h"
#include "app/startup.h"
#include "screen/frame_buffers.h"
#include "screen/painting.h"

namespace tervok::bench {

namespace {

// The real-world models: ../shared/models beside the project, or the folder
// TERVOK_SHARED_MODELS names.
std::filesystem::path sharedModels() {
    const char* named = std::getenv("TERVOK_SHARED_MODELS");
    if (named != nullptr && *named != '\0') {
        return named;
    }
    return TERVOK_SOURCE_DIR "/../shared/models";
}

} // namespace

std::vector<BenchModel> benchModels() {
    std::vector<BenchModel> models = {{"sample", TERVOK_SOURCE_DIR "/samples/sample.mdl"}};
    const std::string zombie = (sharedModels() / "zombie.mdl").string();
    if (std::filesystem::exists(zombie)) {
        models.push_back({"zombie", zombie});
    }
    return models;
}

namespace {

// The shared models, by name, that start as `large` says and, where `large`,
// not without it.
std::vector<BenchModel> sharedModelsStarting(bool large) {
    std::vector<BenchModel> models;
    const std::filesystem::path shared = sharedModels();
    if (!std::filesystem::is_directory(shared)) {
        return models;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(shared)) {
        if (entry.path().extension() == ".mdl") {
            files.push_back(entry.path());
        }
    }
    // A directory is read in no fixed order; sorting keeps the list the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        BenchModel model{file.stem().string(), file.string(), large};
        const bool plainStarts = startProgram({model.name, model.path})->started;
        // The second start-up is tried only when a large model is wanted and the plain start
        // failed, so no model lands in both lists. Each trial's program is freed at once.
        if (large ? !plainStarts && startProgram(model)->started : plainStarts) {
            models.push_back(model);
        }
    }
    return models;
}

} // namespace

std::vector<BenchModel> openableModels() {
    std::vector<BenchModel> models = {{"sample", TERVOK_SOURCE_DIR "/samples/sample.mdl"}};
    for (BenchModel& model : sharedModelsStarting(false)) {
        models.push_back(model);
    }
    return models;
}

std::vector<BenchModel> largeModels() {
    std::vector<BenchModel> models = sharedModelsStarting(true);
    for (BenchModel& model : models) {
        model.name = "large/" + model.name;
    }
    return models;
}

std::unique_ptr<RunningProgram> startProgram(const BenchModel& model) {
    auto program = std::make_unique<RunningProgram>();
    const ModelCommandLine line = modelCommandLine(model.path.c_str(), model.large);
    // The command line only points into model.path. A failed program is still returned, so that
    // the caller can print its console output.
    program->started = startUp(line.argc, line.argv, *program->state, *program->platform);
    return program;
}

std::unique_ptr<RunningProgram> startProgram(benchmark::State& state, const BenchModel& model) {
    auto program = startProgram(model);
    if (!program->started) {
        // SkipWithError does not leave the benchmark function: the caller must return on nullptr.
        state.SkipWithError("the model did not start");
        return nullptr;
    }
    return program;
}

double Samples::median() {
    if (ns_.empty()) {
        return 0;
    }
    // An even count gives the upper of the two middle values: 10, 20, 30, 40 has middle index 2,
    // so 30. nth_element reorders the samples, so their order of arrival is lost.
    const auto middle = ns_.begin() + static_cast<long>(ns_.size() / 2);
    std::nth_element(ns_.begin(), middle, ns_.end());
    return *middle;
}

double nowNs() {
    // The steady clock never runs backwards, but its start is arbitrary: only differences mean
    // anything.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

void runFloor(RunningProgram& program, FramePixels& out) {
    ProgramState& state = *program.state;
    clearFrame(state.buffers);
    showSkin(state.model, state.buffers);
    // The pass hands its frame to the platform, which keeps a copy and turns
    // that into pixels; the floor converts the frame itself.
    out.convert(state.buffers.backBuffer);
}

void setPose(ProgramState& state, const Pose& pose) {
    // Must be 1 or -1, as F2 switches the mode by negating it.
    state.loop.wireframeMode = pose.wireframe ? 1 : -1;
    state.pipeline.view.depth = pose.depth;
    state.pipeline.view.angles[0] = pose.angleX;
    state.pipeline.view.angles[1] = pose.angleY;
}

int runPoseTool(int argc, char** argv, const char* usage, int defaultCount,
                const std::function<int(PoseTool&)>& work) {
    // argc counts the program's name, so 5 means a model and three pose numbers. The count comes
    // next, and --wireframe is seen only after it.
    if (argc < 5) {
        std::fprintf(stderr, "Usage: %s\n", usage);
        return 2;
    }
    PoseTool tool;
    // The pose is only stored here; work has to apply it. atoi turns text that is no number into
    // 0.
    tool.pose = {argc > 6 && std::strcmp(argv[6], "--wireframe") == 0,
                 static_cast<std::int16_t>(std::atoi(argv[2])),
                 static_cast<std::int16_t>(std::atoi(argv[3])),
                 static_cast<std::int16_t>(std::atoi(argv[4]))};
    tool.count = argc > 5 ? std::atoi(argv[5]) : defaultCount;
    tool.program = startProgram({"model", argv[1]});
    if (!tool.program->started) {
        std::fprintf(stderr, "%s", tool.program->platform->consoleOutput.c_str());
        return 1;
    }
    return work(tool);
}

// Times a whole pass plus the conversion of the frame it presented, the counterpart of runFloor's
// bare minimum.
double timePass(RunningProgram& program, FramePixels& out) {
    const double t0 = nowNs();
    runPass(*program.state, *program.platform);
    out.convert(program.platform->lastFrame);
    return nowNs() - t0;
}

} // namespace tervok::bench
