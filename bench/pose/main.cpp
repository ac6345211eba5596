// tervok-pose-pass MODEL DEPTH ANGLE_X ANGLE_Y [PASSES] [--wireframe]: runs
// PASSES passes (default 1) of the program, headless, in one pose the keys
// reach, and prints a hash of the last presented frame. Meant for an
// instruction count under callgrind (--toggle-collect names the part of the
// pass to count), where the same hash before and after a change shows that
// the frame stayed the same.

#include <cstdint>
#include <cstdio>

#include "app/interaction_loop.h"
#include "bench/bench_support.h"

namespace {

int runPasses(tervok::bench::PoseTool& tool) {
    using namespace tervok;
    bench::RunningProgram& program = *tool.program;
    bench::setPose(*program.state, tool.pose);
    for (int i = 0; i < tool.count; ++i) {
        runPass(*program.state, *program.platform);
    }

    // FNV-1a over the 64,000 bytes of the frame.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (int i = 0; i < FrameBytes; ++i) {
        hash = (hash ^ program.platform->lastFrame[i]) * 0x100000001b3u;
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return tervok::bench::runPoseTool(
        argc, argv, "tervok-pose-pass MODEL DEPTH ANGLE_X ANGLE_Y [PASSES] [--wireframe]", 1,
        runPasses);
}
