// tervok-pass-bench MODEL [SAMPLES]: the time of one whole pass of the
// program at the start view, each followed by the turn of the presented frame
// into canvas pixels. Built twice, as the page's WebAssembly (run under node)
// and natively, so that scripts/bench-web.sh sets the same program beside
// itself (Google Benchmark has no WebAssembly build, so this one keeps its
// own samples). Prints the median and quartiles of pass and turn together in
// microseconds, and the medians of the core's pass and of the turn alone.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/interaction_loop.h"
#include "app/program_state.h"
#include "app/startup.h"
#include "platform/headless/headless_platform.h"
#include "platform/pure/frame_pixels.h"

namespace {

double nowUs() {
    using namespace std::chrono;
    return static_cast<double>(
               duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count()) /
           1000.0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("Usage: tervok-pass-bench MODEL [SAMPLES]\n", stderr);
        return 2;
    }
    const int samples = argc > 2 ? std::atoi(argv[2]) : 3000;
    auto state = std::make_unique<tervok::ProgramState>();
    tervok::HeadlessPlatform platform;
    const char* args[] = {"tervok", argv[1], nullptr};
    if (!tervok::startUp(2, args, *state, platform)) {
        std::fprintf(stderr, "%s", platform.consoleOutput.c_str());
        return 1;
    }
    const tervok::PixelTable table = tervok::makePixelTable(tervok::Palette);
    std::vector<std::uint32_t> pixels(tervok::FrameBytes);
    std::vector<double> times, passes, turns;
    times.reserve(static_cast<std::size_t>(samples));
    passes.reserve(static_cast<std::size_t>(samples));
    turns.reserve(static_cast<std::size_t>(samples));
    for (int i = -samples / 10; i < samples; ++i) { // the first tenth warms up
        const double t0 = nowUs();
        tervok::runPass(*state, platform);
        const double t1 = nowUs();
        tervok::convertFrame(platform.lastFrame, table, pixels.data());
        const double t2 = nowUs();
        if (i >= 0) {
            times.push_back(t2 - t0);
            passes.push_back(t1 - t0);
            turns.push_back(t2 - t1);
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(passes.begin(), passes.end());
    std::sort(turns.begin(), turns.end());
    const std::size_t n = times.size();
    std::printf("pass_us median %.1f quartiles %.1f %.1f (%zu passes), core %.1f, into pixels %.1f\n",
                times[n / 2], times[n / 4], times[3 * n / 4], n, passes[n / 2], turns[n / 2]);
    return 0;
}
