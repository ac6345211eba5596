#pragma once
// What the benchmarks share: the models they run on, the program state as
// start-up leaves it for one of them, the frame's 32-bit pixels, and a timer
// that keeps every sample so that medians can be reported.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/program_state.h"
#include "tests/support/test_platform.h"
#include "platform/pure/frame_pixels.h"
#include "screen/palette.h"

namespace tervok::bench {

struct BenchModel {
    std::string name; // as it shows in benchmark names: "sample", "zombie"
    std::string path;
    bool large = false; // started as with --large
};

// The bundled sample, and zombie.mdl where the real-world models lie beside
// the project (the heaviest model there that the program opens).
std::vector<BenchModel> benchModels();
// Every model the program opens: the sample, then each model in
// ../shared/models (by name) that starts up; those it refuses are left out.
std::vector<BenchModel> openableModels();
// The models in ../shared/models that the program opens only with --large,
// each started so.
std::vector<BenchModel> largeModels();

// The program as runProgram leaves it just before the first pass, on a
// headless platform: arguments, work area, load, checks, decode, palette,
// buffers, keyboard, skin shown and first snapshot.
struct RunningProgram {
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    std::unique_ptr<TestPlatform> platform = std::make_unique<TestPlatform>();
    bool started = false;
};
std::unique_ptr<RunningProgram> startProgram(const BenchModel& model);
// The same for a benchmark: where the model does not start, the benchmark is
// skipped with the reason and nothing comes back.
std::unique_ptr<RunningProgram> startProgram(benchmark::State& state, const BenchModel& model);

// The window's pixels of one frame: 64,000 of them, through the palette.
struct FramePixels {
    PixelTable table = makePixelTable(Palette);
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(FrameBytes);
    void convert(const std::uint8_t* frame) { convertFrame(frame, table, pixels.data()); }
};

// Nanoseconds of each timed sample, kept so that a benchmark can report the
// median rather than the mean, which a single interruption drags upward.
class Samples {
  public:
    explicit Samples(std::size_t capacity) { ns_.reserve(capacity); }
    void add(double ns) { ns_.push_back(ns); }
    double median();

  private:
    std::vector<double> ns_;
};

// steady_clock in nanoseconds.
double nowNs();

// The floor of a pass: the memory work that every pass does, with the
// program's own routines: clear the frame, copy the shown skin rows into it,
// turn it into window pixels. (Built row by row straight into window pixels
// instead, the same frame cost more: the conversion's eight indices at a
// time, with whole runs of the cleared colour, is the cheaper way.)
void runFloor(RunningProgram& program, FramePixels& out);

// A view the keys can reach, and how the model is drawn in it.
struct Pose {
    bool wireframe = false;
    std::int16_t depth = 1000;
    std::int16_t angleX = 360, angleY = 360;
};
void setPose(ProgramState& state, const Pose& pose);
// A pose tool's arguments, MODEL DEPTH ANGLE_X ANGLE_Y [COUNT] [--wireframe]:
// the pose, COUNT (or the tool's default where it is not given) and the
// model started.
struct PoseTool {
    Pose pose;
    int count = 0;
    std::unique_ptr<RunningProgram> program;
};
// Runs a pose tool's `work` on its arguments and gives its exit status.
// Where there are too few arguments (status 2) or the model does not start
// (status 1), says why on standard error, the usage line or the program's
// own lines, and does no work.
int runPoseTool(int argc, char** argv, const char* usage, int defaultCount,
                const std::function<int(PoseTool&)>& work);
// One pass in the program's present pose, then the conversion of its frame
// into window pixels, as the pass benchmarks time it; in nanoseconds.
double timePass(RunningProgram& program, FramePixels& out);

// Registration of each group, called by the benchmark program's main.
void registerPassBenchmarks(const std::vector<BenchModel>& models);
void registerViewBenchmarks(const std::vector<BenchModel>& models);
void registerStartupBenchmarks(const std::vector<BenchModel>& models);
void registerWorstBenchmarks(const std::vector<BenchModel>& models);
void registerSaveBenchmarks(); // on scratch files of their own
void registerPresentBenchmarks(const std::vector<BenchModel>& models); // where SDL is built

} // namespace tervok::bench
