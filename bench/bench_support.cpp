#include "bench/bench_support.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/startup.h"
#include "screen/frame_buffers.h"
#include "screen/painting.h"

namespace tervok::bench {

std::vector<BenchModel> benchModels() {
    std::vector<BenchModel> models = {{"sample", TERVOK_SOURCE_DIR "/samples/sample.mdl"}};
    const std::string zombie = TERVOK_SOURCE_DIR "/../shared/models/zombie.mdl";
    if (std::filesystem::exists(zombie)) {
        models.push_back({"zombie", zombie});
    }
    return models;
}

std::unique_ptr<RunningProgram> startProgram(const BenchModel& model) {
    auto program = std::make_unique<RunningProgram>();
    const char* argv[] = {"tervok", model.path.c_str(), nullptr};
    program->started = startUp(2, argv, *program->state, *program->platform);
    return program;
}

double Samples::median() {
    if (ns_.empty()) {
        return 0;
    }
    const auto middle = ns_.begin() + static_cast<long>(ns_.size() / 2);
    std::nth_element(ns_.begin(), middle, ns_.end());
    return *middle;
}

double nowNs() {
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

} // namespace tervok::bench
