// Start-up's work on the file: read from disk as the program reads it (the
// file is in the system's cache after the first run), header, checks and the
// decode of the first frame; the same on the image in memory; and the whole
// of start-up up to the first pass.

#include <memory>
#include <string>

#include "app/startup.h"
#include "bench/bench_support.h"
#include "model/base_vertices.h"
#include "model/model_checks.h"
#include "model/model_header.h"
#include "model/open_model.h"

namespace tervok::bench {
namespace {

void benchLoadChecksDecode(benchmark::State& state, const BenchModel& model) {
    auto program = startProgram(state, model);
    if (program == nullptr) {
        return;
    }
    ProgramState& ps = *program->state;
    TestPlatform& platform = *program->platform;
    Samples samples(state.max_iterations);
    auto message = std::make_unique<ModelMessage>();
    for (auto _ : state) {
        const double t0 = nowNs();
        const bool opened = openModel(ps.model, platform, ps.baseVertexStore(), *message);
        const double t1 = nowNs();
        if (!opened) {
            state.SkipWithError("the model was refused");
            return;
        }
        samples.add(t1 - t0);
        state.SetIterationTime((t1 - t0) * 1e-9);
    }
    state.counters["median_us"] = samples.median() / 1000;
}

// The same without the file system: header, checks and decode of the image
// already in memory.
void benchChecksDecode(benchmark::State& state, const BenchModel& model) {
    auto program = startProgram(state, model);
    if (program == nullptr) {
        return;
    }
    ProgramState& ps = *program->state;
    Samples samples(state.max_iterations);
    char message[MessageLineBytes];
    for (auto _ : state) {
        const double t0 = nowNs();
        parseModelHeader(ps.model.image, ps.model.header);
        const bool accepted = checkModel(ps.model, message, sizeof message) == nullptr;
        decodeBaseVertices(ps.model.image, ps.model.header, ps.model.layout, ps.baseVertexStore());
        const double t1 = nowNs();
        if (!accepted) {
            state.SkipWithError("the model was refused");
            return;
        }
        samples.add(t1 - t0);
        state.SetIterationTime((t1 - t0) * 1e-9);
    }
    state.counters["median_us"] = samples.median() / 1000;
}

// Everything runProgram does before the first pass, the work area's
// allocation included.
void benchWholeStartUp(benchmark::State& state, const BenchModel& model) {
    auto program = startProgram(model);
    ProgramState& ps = *program->state;
    TestPlatform& platform = *program->platform;
    const char* argv[] = {"tervok", model.path.c_str(), nullptr};
    Samples samples(state.max_iterations);
    for (auto _ : state) {
        platform.consoleOutput.clear();
        const double t0 = nowNs();
        const bool started = startUp(2, argv, ps, platform);
        const double t1 = nowNs();
        if (!started) {
            state.SkipWithError("the model did not start");
            return;
        }
        samples.add(t1 - t0);
        state.SetIterationTime((t1 - t0) * 1e-9);
    }
    state.counters["median_us"] = samples.median() / 1000;
}

} // namespace

void registerStartupBenchmarks(const std::vector<BenchModel>& models) {
    for (const BenchModel& model : models) {
        benchmark::RegisterBenchmark(("StartUp/" + model.name + "/load_checks_decode").c_str(),
                                     benchLoadChecksDecode, model)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("StartUp/" + model.name + "/checks_decode").c_str(),
                                     benchChecksDecode, model)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("StartUp/" + model.name + "/whole").c_str(),
                                     benchWholeStartUp, model)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace tervok::bench
