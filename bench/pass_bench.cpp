// Whole passes as the loop runs them, headless, each followed by the turn of
// the presented frame into window pixels, against the floor measured in the
// same loop: `ratio` is what the pass costs beyond the memory work no pass
// can avoid.

#include <string>
#include <utility>
#include <vector>

#include "app/interaction_loop.h"
#include "bench/bench_support.h"

namespace tervok::bench {
namespace {

// Depths the keys reach from the start view's 1000 in steps of 16, down to
// the nearest, 8, where a model fills the frame and its edges run far
// outside it.
const std::int16_t PassDepths[] = {1000, 296, 104, 56, 24, 8};

void reportMedians(benchmark::State& state, Samples& pass, Samples& floor) {
    const double passNs = pass.median();
    const double floorNs = floor.median();
    state.counters["pass_us"] = passNs / 1000;
    state.counters["floor_us"] = floorNs / 1000;
    state.counters["ratio"] = floorNs > 0 ? passNs / floorNs : 0;
}

void benchFloor(benchmark::State& state, const BenchModel& model) {
    auto program = startProgram(state, model);
    if (program == nullptr) {
        return;
    }
    FramePixels out;
    Samples floor(state.max_iterations);
    for (auto _ : state) {
        const double t0 = nowNs();
        runFloor(*program, out);
        const double t1 = nowNs();
        floor.add(t1 - t0);
        state.SetIterationTime((t1 - t0) * 1e-9);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    state.counters["floor_us"] = floor.median() / 1000;
}

double timedFloor(RunningProgram& program, FramePixels& out) {
    const double t0 = nowNs();
    runFloor(program, out);
    return nowNs() - t0;
}

// Floor and pass alternate, so that both see the same clock speed and the
// same caches; the reported time is the pass's alone.
void benchPass(benchmark::State& state, const BenchModel& model, Pose pose) {
    auto program = startProgram(state, model);
    if (program == nullptr) {
        return;
    }
    setPose(*program->state, pose);
    FramePixels out;
    Samples pass(state.max_iterations), floor(state.max_iterations);
    for (auto _ : state) {
        floor.add(timedFloor(*program, out));
        const double ns = timePass(*program, out);
        pass.add(ns);
        state.SetIterationTime(ns * 1e-9);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    reportMedians(state, pass, floor);
}

// What the windowed program does with a presented frame at most: the whole
// frame stretched into its window through the palette, at the window's
// opening size and on a full-HD screen. (From pass to pass it redraws only
// the area that changed.)
void benchWindowDrawing(benchmark::State& state, const BenchModel& model, int width, int height) {
    auto program = startProgram(state, model);
    if (program == nullptr) {
        return;
    }
    ProgramState& ps = *program->state;
    runPass(ps, *program->platform);
    const PixelTable table = makePixelTable(Palette);
    const ScaleMap map = makeScaleMap(fitLetterbox(width, height));
    std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * height);
    Samples samples(state.max_iterations);
    for (auto _ : state) {
        const double t0 = nowNs();
        drawFrameScaled(program->platform->lastFrame, table, map, WholeFrame, window.data(), width);
        const double t1 = nowNs();
        samples.add(t1 - t0);
        state.SetIterationTime((t1 - t0) * 1e-9);
        benchmark::DoNotOptimize(window.data());
    }
    state.counters["median_us"] = samples.median() / 1000;
}

} // namespace

void registerPassBenchmarks(const std::vector<BenchModel>& models) {
    for (const BenchModel& model : models) {
        benchmark::RegisterBenchmark(("Floor/" + model.name).c_str(), benchFloor, model)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        for (const bool wireframe : {false, true}) {
            for (const std::int16_t depth : PassDepths) {
                const Pose pose{wireframe, depth};
                // The start view keeps its own name.
                const std::string where = depth == 1000 ? "start" : "depth" + std::to_string(depth);
                const std::string name =
                    "Pass/" + model.name + (wireframe ? "/wireframe/" : "/textured/") + where;
                benchmark::RegisterBenchmark(name.c_str(), benchPass, model, pose)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
    const BenchModel& sample = models.front();
    for (auto [width, height] : {std::pair{960, 720}, std::pair{1920, 1080}}) {
        benchmark::RegisterBenchmark(
            ("Window/" + std::to_string(width) + "x" + std::to_string(height)).c_str(),
            benchWindowDrawing, sample, width, height)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace tervok::bench
