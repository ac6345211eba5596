// Whole passes as the loop runs them, headless, each followed by the turn of
// the presented frame into window pixels, against the floor measured in the
// same loop: the ratio is what the pass costs beyond the memory work that no
// pass can avoid.

#include <string>
#include <utility>
#include <vector>

#include "app/interaction_loop.h"
#include "bench/bench_support.h"

namespace tervok::bench {
namespace {

enum class Drawing { Textured, Wireframe };

struct PassCase {
    const char* name;
    Drawing drawing;
    std::int16_t depth; // 1000 is the start view; 300 brings the model near
};

const PassCase PassCases[] = {
    {"textured/start", Drawing::Textured, 1000},
    {"textured/depth300", Drawing::Textured, 300},
    {"wireframe/start", Drawing::Wireframe, 1000},
    {"wireframe/depth300", Drawing::Wireframe, 300},
};

void reportMedians(benchmark::State& state, Samples& pass, Samples& floor) {
    const double passNs = pass.median();
    const double floorNs = floor.median();
    state.counters["pass_us"] = passNs / 1000;
    state.counters["floor_us"] = floorNs / 1000;
    state.counters["ratio"] = floorNs > 0 ? passNs / floorNs : 0;
}

void benchFloor(benchmark::State& state, const BenchModel& model) {
    auto program = startProgram(model);
    if (!program->started) {
        state.SkipWithError("the model did not start");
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

// Floor and pass alternate, so that both see the same clock speed and the
// same caches; the reported time is the pass's alone.
void benchPass(benchmark::State& state, const BenchModel& model, const PassCase& c) {
    auto program = startProgram(model);
    if (!program->started) {
        state.SkipWithError("the model did not start");
        return;
    }
    ProgramState& ps = *program->state;
    HeadlessPlatform& platform = *program->platform;
    ps.loop.wireframeMode = c.drawing == Drawing::Wireframe ? 1 : -1;
    ps.pipeline.view.depth = c.depth;
    FramePixels out;
    Samples pass(state.max_iterations), floor(state.max_iterations);
    for (auto _ : state) {
        const double t0 = nowNs();
        runFloor(*program, out);
        const double t1 = nowNs();
        if (!runPass(ps, platform)) {
            state.SkipWithError("the pass ended the program");
            return;
        }
        out.convert(platform.lastFrame);
        const double t2 = nowNs();
        floor.add(t1 - t0);
        pass.add(t2 - t1);
        state.SetIterationTime((t2 - t1) * 1e-9);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    reportMedians(state, pass, floor);
}

// What the windowed program does with a presented frame at most: the whole
// frame stretched into its window through the palette, at the window's
// opening size and on a full-HD screen. (From pass to pass it redraws only
// the area that changed.)
void benchWindowDrawing(benchmark::State& state, const BenchModel& model, int width, int height) {
    auto program = startProgram(model);
    if (!program->started) {
        state.SkipWithError("the model did not start");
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
        for (const PassCase& c : PassCases) {
            benchmark::RegisterBenchmark(("Pass/" + model.name + "/" + c.name).c_str(), benchPass,
                                         model, c)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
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
