// tervok-pose-pass MODEL DEPTH ANGLE_X ANGLE_Y [PASSES] [--wireframe]: runs
// PASSES passes (default 1) of the program, headless, in one pose the keys
// reach, and prints a hash of the last presented frame. Meant for an
// instruction count under callgrind (--toggle-collect names the part of the
// pass to count), where the same hash before and after a change shows that
// the frame stayed the same.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/interaction_loop.h"
#include "bench/bench_support.h"

int main(int argc, char** argv) {
    using namespace tervok;
    using namespace tervok::bench;
    if (argc < 5) {
        std::fputs("Usage: tervok-pose-pass MODEL DEPTH ANGLE_X ANGLE_Y [PASSES] [--wireframe]\n",
                   stderr);
        return 2;
    }
    const bool wireframe = argc > 6 && std::strcmp(argv[6], "--wireframe") == 0;
    const Pose pose{wireframe, static_cast<std::int16_t>(std::atoi(argv[2])),
                    static_cast<std::int16_t>(std::atoi(argv[3])),
                    static_cast<std::int16_t>(std::atoi(argv[4]))};
    const int passes = argc > 5 ? std::atoi(argv[5]) : 1;
    auto program = startProgram({"model", argv[1]});
    if (!program->started) {
        std::fprintf(stderr, "%s", program->platform->consoleOutput.c_str());
        return 1;
    }
    setPose(*program->state, pose);
    for (int i = 0; i < passes; ++i) {
        runPass(*program->state, *program->platform);
    }

    // FNV-1a over the 64,000 bytes of the frame.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (int i = 0; i < FrameBytes; ++i) {
        hash = (hash ^ program->platform->lastFrame[i]) * 0x100000001b3u;
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
    return 0;
}
