// tervok-pose-time MODEL DEPTH ANGLE_X ANGLE_Y [ROUNDS] [--wireframe]: a
// pose the keys reach timed in turn with the start view, pass by pass as the
// benchmarks time them (the pass and the turn of its frame into window
// pixels), so that both see the same clock speed. Each round takes 2,000
// passes of each; the figures are the least of the rounds' medians (default
// six rounds), which a busy machine disturbs least. Prints the pose's and
// the start view's microseconds and their ratio.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_support.h"

namespace {

constexpr int PassesPerRound = 2000;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int timePoseAndStart(tervok::bench::PoseTool& tool) {
    using namespace tervok::bench;
    RunningProgram& program = *tool.program;
    const Pose start{tool.pose.wireframe};
    const int rounds = std::max(tool.count, 1);
    FramePixels out;
    double poseNs = 1e30, startNs = 1e30;
    std::vector<double> poseTimes(PassesPerRound), startTimes(PassesPerRound);
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < PassesPerRound; ++i) {
            setPose(*program.state, start);
            startTimes[static_cast<std::size_t>(i)] = timePass(program, out);
            setPose(*program.state, tool.pose);
            poseTimes[static_cast<std::size_t>(i)] = timePass(program, out);
        }
        poseNs = std::min(poseNs, median(poseTimes));
        startNs = std::min(startNs, median(startTimes));
    }
    std::printf("pass_us %.1f start_us %.1f ratio %.2f\n", poseNs / 1000, startNs / 1000,
                poseNs / startNs);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return tervok::bench::runPoseTool(
        argc, argv, "tervok-pose-time MODEL DEPTH ANGLE_X ANGLE_Y [ROUNDS] [--wireframe]", 6,
        timePoseAndStart);
}
