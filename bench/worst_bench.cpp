// The most expensive view the keys can reach: every depth from the start
// view's 1000 down in steps of 16 to 8, any angles (the spin reaches every
// quarter degree). A coarse grid first, then finer grids around the most
// expensive poses; the worst pose found is then timed like any pass.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace tervok::bench {
namespace {

constexpr int FullTurn = 1440;
constexpr int NearestStep = 62; // depth 1000 − 16 × 62 = 8, the nearest the keys go

std::int16_t depthAt(int step) {
    return static_cast<std::int16_t>(1000 - 16 * std::clamp(step, 0, NearestStep));
}

int stepOf(std::int16_t depth) {
    return (1000 - depth) / 16;
}

std::int16_t turned(int angle) {
    return static_cast<std::int16_t>(((angle % FullTurn) + FullTurn) % FullTurn);
}

struct Timed {
    Pose pose;
    double ns = 0;
};

// The least of a few passes: on a busy machine an interruption only ever
// adds time.
double leastPassNs(RunningProgram& program, FramePixels& out, const Pose& pose, int tries) {
    setPose(*program.state, pose);
    double least = timePass(program, out);
    for (int i = 1; i < tries; ++i) {
        least = std::min(least, timePass(program, out));
    }
    return least;
}

void keepWorst(std::vector<Timed>& worst, const Timed& t, std::size_t keep) {
    worst.push_back(t);
    std::sort(worst.begin(), worst.end(),
              [](const Timed& a, const Timed& b) { return a.ns > b.ns; });
    if (worst.size() > keep) {
        worst.pop_back();
    }
}

struct Grid {
    int depthSteps; // ± this many depth steps of 16 ...
    int depthStride;
    int angleReach; // ± this many quarter degrees ...
    int angleStride;
};

// The poses of a grid around a centre pose, each timed.
void searchAround(RunningProgram& program, FramePixels& out, const Pose& centre, const Grid& g,
                  std::vector<Timed>& worst, std::size_t keep) {
    const int centreStep = stepOf(centre.depth);
    for (int ds = -g.depthSteps; ds <= g.depthSteps; ds += g.depthStride) {
        const int step = centreStep + ds;
        if (step < 0 || step > NearestStep) {
            continue;
        }
        for (int ax = -g.angleReach; ax <= g.angleReach; ax += g.angleStride) {
            for (int ay = -g.angleReach; ay <= g.angleReach; ay += g.angleStride) {
                const Pose pose{centre.wireframe, depthAt(step), turned(centre.angleX + ax),
                                turned(centre.angleY + ay)};
                keepWorst(worst, {pose, leastPassNs(program, out, pose, 3)}, keep);
            }
        }
    }
}

Pose findWorstPose(RunningProgram& program, FramePixels& out, bool wireframe) {
    std::vector<Timed> worst;
    // Coarse: every fourth depth step and the nearest, angles 10 degrees apart.
    for (int step = 0; step <= NearestStep; step = step == 60 ? NearestStep : step + 4) {
        for (int ax = 0; ax < FullTurn; ax += 40) {
            for (int ay = 0; ay < FullTurn; ay += 40) {
                const Pose pose{wireframe, depthAt(step), turned(ax), turned(ay)};
                keepWorst(worst, {pose, leastPassNs(program, out, pose, 2)}, 8);
            }
        }
    }
    // Refined around the eight worst, then around the four worst of those.
    std::vector<Timed> refined;
    for (const Timed& t : worst) {
        searchAround(program, out, t.pose, {2, 1, 20, 5}, refined, 4);
    }
    std::vector<Timed> finest;
    for (const Timed& t : refined) {
        searchAround(program, out, t.pose, {1, 1, 4, 1}, finest, 1);
    }
    return finest.front().pose;
}

// The search runs once, on the first call; Google Benchmark calls a
// benchmark several times while it settles the number of iterations.
struct WorstCase {
    BenchModel model;
    bool wireframe;
    std::shared_ptr<Pose> found = std::make_shared<Pose>();
    std::shared_ptr<bool> searched = std::make_shared<bool>(false);
};

void benchWorst(benchmark::State& state, const WorstCase& c) {
    auto program = startProgram(state, c.model);
    if (program == nullptr) {
        return;
    }
    FramePixels out;
    if (!*c.searched) {
        *c.found = findWorstPose(*program, out, c.wireframe);
        *c.searched = true;
    }
    const Pose pose = *c.found;
    setPose(*program->state, pose);
    Samples pass(state.max_iterations);
    for (auto _ : state) {
        const double ns = timePass(*program, out);
        pass.add(ns);
        state.SetIterationTime(ns * 1e-9);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    state.counters["pass_us"] = pass.median() / 1000;
    state.SetLabel("depth " + std::to_string(pose.depth) + ", angles (" +
                   std::to_string(pose.angleX) + ", " + std::to_string(pose.angleY) + ")");
}

} // namespace

void registerWorstBenchmarks(const std::vector<BenchModel>& models) {
    for (const BenchModel& model : models) {
        for (const bool wireframe : {false, true}) {
            const std::string name =
                "Worst/" + model.name + (wireframe ? "/wireframe" : "/textured");
            benchmark::RegisterBenchmark(name.c_str(), benchWorst, WorstCase{model, wireframe})
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

} // namespace tervok::bench
