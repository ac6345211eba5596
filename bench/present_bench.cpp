// The window's own part of a pass, on a real window: which rows changed
// (compare), drawing them scaled into the window's image (scale), and
// sending them to the window system (upload), while the model spins at the
// start view and near. Each frame goes out as a few rectangles of changed
// rows, or as the one rectangle around all that changed; `frame_pixels` is
// the frame pixels drawn and sent a pass, each 9 window pixels at this size.
// Needs a display; skipped, saying so, without one.

#include "app/interaction_loop.h"
#include "bench/bench_support.h"
#include "platform/sdl/timing_window.h"
#include "platform/sdl/window_presenter.h"

namespace tervok::bench {
namespace {

struct PresentCase {
    const char* name;
    Pose pose;
    std::int16_t pointerX; // the right button held there, half-way down
    bool oneRect;
};

// Spinning at the start view and near; and the close-up wireframe, as near
// as the keys go, turning slowly.
const PresentCase PresentCases[] = {
    {"start/row_spans", {false, 1000}, 240, false},
    {"start/one_rect", {false, 1000}, 240, true},
    {"depth296/row_spans", {false, 296}, 240, false},
    {"depth296/one_rect", {false, 296}, 240, true},
    {"closeup_wireframe/row_spans", {true, 8}, 163, false},
    {"closeup_wireframe/one_rect", {true, 8}, 163, true},
};

void benchPresent(benchmark::State& state, const BenchModel& model, const PresentCase& c) {
    const TimingWindow window;
    if (window.window() == nullptr) {
        state.SkipWithError("no window can be opened here (no display)");
        return;
    }
    auto program = startProgram(state, model);
    if (program == nullptr) {
        return;
    }
    setPose(*program->state, c.pose);
    program->platform->mouse = {2, c.pointerX, 100};
    WindowPresenter presenter;
    presenter.start();
    presenter.setPalette(Palette);
    presenter.setRectCost(c.oneRect ? FrameBytes + 1 : WindowPresenter::DefaultRectCost);
    runPass(*program->state, *program->platform);
    presenter.present(window.window(), program->platform->lastFrame);
    Samples compare(state.max_iterations), scale(state.max_iterations),
        upload(state.max_iterations);
    double rects = 0, pixels = 0;
    for (auto _ : state) {
        runPass(*program->state, *program->platform);
        const double t0 = nowNs();
        presenter.compare(program->platform->lastFrame);
        const double t1 = nowNs();
        const bool any = presenter.scale(window.window());
        const double t2 = nowNs();
        if (any)
            presenter.upload(window.window());
        const double t3 = nowNs();
        compare.add(t1 - t0);
        scale.add(t2 - t1);
        upload.add(t3 - t2);
        const ChangedRects& sent = presenter.rectsSent();
        rects += sent.count;
        for (int i = 0; i < sent.count; ++i) {
            const FrameArea& r = sent.rects[i];
            pixels += (r.right - r.left) * (r.bottom - r.top);
        }
        state.SetIterationTime((t3 - t0) * 1e-9);
    }
    state.counters["compare_us"] = compare.median() / 1000;
    state.counters["scale_us"] = scale.median() / 1000;
    state.counters["upload_us"] = upload.median() / 1000;
    state.counters["rects"] = rects / static_cast<double>(state.iterations());
    state.counters["frame_pixels"] = pixels / static_cast<double>(state.iterations());
}

} // namespace

void registerPresentBenchmarks(const std::vector<BenchModel>& models) {
    for (const PresentCase& c : PresentCases) {
        benchmark::RegisterBenchmark(("Present/sample/" + std::string(c.name)).c_str(),
                                     benchPresent, models.front(), c)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace tervok::bench
