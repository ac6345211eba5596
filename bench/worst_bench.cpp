// The most expensive view the keys can reach. '=' adds 16 to the depth up to
// 32767 and '-' takes 16 off while it is at least 16, so from the start
// view's 1000 the keys reach 8, 24, ... 32760 and, once stopped at 32767,
// 32751, 32735, ... 15: two chains of 2048 depths each, 4096 in all. The angles reach
// every quarter degree. Near 32767 a vertex's depth sum wraps behind the eye
// and its triangles' corners land far outside the frame; near 8 the model
// fills the frame. So a coarse grid over depths dense at both ends of the
// chains and sparse between, then finer grids around the most expensive
// poses; the worst pose found is then timed against the start view.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace tervok::bench {
namespace {

constexpr int FullTurn = 1440;
constexpr int StartDepth = 1000;
constexpr int DepthStep = 16;
constexpr int DepthLimit = 32767;

// Every depth the keys reach, in increasing order. Neighbours alternate
// between the two chains, 7 or 9 apart.
std::vector<std::int16_t> reachableDepths() {
    std::vector<std::int16_t> depths;
    // Down from the start view and up to the last step below the limit.
    for (int d = StartDepth % DepthStep; d <= DepthLimit; d += DepthStep) {
        depths.push_back(static_cast<std::int16_t>(d));
    }
    // Down from the limit itself.
    for (int d = DepthLimit; d >= DepthStep - 1; d -= DepthStep) {
        depths.push_back(static_cast<std::int16_t>(d));
    }
    std::sort(depths.begin(), depths.end());
    return depths;
}

const std::vector<std::int16_t>& depths() {
    static const std::vector<std::int16_t> all = reachableDepths();
    return all;
}

int lastDepthIndex() {
    return static_cast<int>(depths().size()) - 1;
}

int indexOfDepth(std::int16_t depth) {
    const auto& all = depths();
    return static_cast<int>(std::lower_bound(all.begin(), all.end(), depth) - all.begin());
}

// Distances from either end of the depth list that the coarse grid takes:
// every one at first, then about four to each doubling.
std::vector<int> coarseDepthIndices() {
    std::vector<int> fromEnd;
    for (int i = 0; i < 8; ++i) {
        fromEnd.push_back(i);
    }
    for (int base = 8; base <= lastDepthIndex(); base *= 2) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            fromEnd.push_back(base + base * quarter / 4);
        }
    }
    std::vector<int> indices;
    for (const int e : fromEnd) {
        if (e <= lastDepthIndex()) {
            indices.push_back(e);
            indices.push_back(lastDepthIndex() - e);
        }
    }
    indices.push_back(indexOfDepth(StartDepth));
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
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
    int depthReach; // ± this many places in the depth list ...
    int angleReach; // ± this many quarter degrees ...
    int angleStride;
};

// The poses of a grid around a centre pose, each timed.
void searchAround(RunningProgram& program, FramePixels& out, const Pose& centre, const Grid& g,
                  std::vector<Timed>& worst, std::size_t keep) {
    const int centreIndex = indexOfDepth(centre.depth);
    for (int di = -g.depthReach; di <= g.depthReach; ++di) {
        const int index = centreIndex + di;
        if (index < 0 || index > lastDepthIndex()) {
            continue;
        }
        for (int ax = -g.angleReach; ax <= g.angleReach; ax += g.angleStride) {
            for (int ay = -g.angleReach; ay <= g.angleReach; ay += g.angleStride) {
                const Pose pose{centre.wireframe, depths()[static_cast<std::size_t>(index)],
                                turned(centre.angleX + ax), turned(centre.angleY + ay)};
                keepWorst(worst, {pose, leastPassNs(program, out, pose, 2)}, keep);
            }
        }
    }
}

Pose findWorstPose(RunningProgram& program, FramePixels& out, bool wireframe) {
    std::vector<Timed> worst;
    // Coarse: the depths above, angles 20 degrees apart.
    for (const int index : coarseDepthIndices()) {
        for (int ax = 0; ax < FullTurn; ax += 80) {
            for (int ay = 0; ay < FullTurn; ay += 80) {
                const Pose pose{wireframe, depths()[static_cast<std::size_t>(index)], turned(ax),
                                turned(ay)};
                keepWorst(worst, {pose, leastPassNs(program, out, pose, 2)}, 8);
            }
        }
    }
    // Refined around the eight worst, the four worst of those, then the one.
    std::vector<Timed> refined;
    for (const Timed& t : worst) {
        searchAround(program, out, t.pose, {4, 40, 10}, refined, 4);
    }
    std::vector<Timed> finer;
    for (const Timed& t : refined) {
        searchAround(program, out, t.pose, {1, 8, 2}, finer, 1);
    }
    std::vector<Timed> finest;
    searchAround(program, out, finer.front().pose, {0, 2, 1}, finest, 1);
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

// The worst pose and the start view alternate, so that both see the same
// clock speed; the reported time is the worst pose's.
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
    const Pose start{c.wireframe};
    Samples pass(state.max_iterations), startPass(state.max_iterations);
    for (auto _ : state) {
        setPose(*program->state, start);
        startPass.add(timePass(*program, out));
        setPose(*program->state, pose);
        const double ns = timePass(*program, out);
        pass.add(ns);
        state.SetIterationTime(ns * 1e-9);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    const double passNs = pass.median(), startNs = startPass.median();
    state.counters["pass_us"] = passNs / 1000;
    state.counters["start_us"] = startNs / 1000;
    state.counters["ratio"] = startNs > 0 ? passNs / startNs : 0;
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
