// tervok-skin-bench: tervok-skin's import of a painted picture and its skin
// map at scale 8, on skins of 256², 2048² and 5792² texels, each run as the
// program itself in a process of its own: its CPU time (user and system) and
// its peak resident size, as the system counts them for the child.
//
// With TERVOK_SKIN_BEFORE naming another build of tervok-skin, each case is
// also run by that one first, and the later run says whether it wrote the
// same bytes (the imported model, the map's PNG): before and after, side by
// side in one run.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <png.h>

#include "tests/model_writer/mdl_writer.h"
#include "tests/tools/skin_fixtures.h"

namespace {

namespace fs = std::filesystem;

struct ChildRun {
    int status = -1;
    double cpuSeconds = 0;
    double peakMegabytes = 0;
};

// The program run with its output thrown away; what the system counted for it.
ChildRun runChild(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    ChildRun run;
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int wait = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &wait, 0, &usage) != child) {
        return run;
    }
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1000.0; // kilobytes to MB
    return run;
}

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A model whose skin of side × side texels holds every index, under a mesh of
// 10 × 10 cells of two triangles each (so that the 5792² model fits the
// 32 MiB a model may have), back faces among them, the skin's
// left and right edges on the seam.
tervok::MdlDescription gridModel(int side) {
    tervok::MdlDescription model = tervok::simpleModel(side, side);
    std::vector<std::uint8_t>& skin = model.skins[0];
    for (std::size_t i = 0; i < skin.size(); ++i) {
        skin[i] = static_cast<std::uint8_t>(i * 7 + i / 11);
    }
    constexpr int Cells = 10;
    model.skinVertices.clear();
    model.triangles.clear();
    for (int j = 0; j <= Cells; ++j) {
        for (int i = 0; i <= Cells; ++i) {
            const bool seam = i == 0 || i == Cells;
            model.skinVertices.push_back(
                {seam ? 1 : 0, i * (side - 1) / Cells, j * (side - 1) / Cells});
        }
    }
    for (int j = 0; j < Cells; ++j) {
        for (int i = 0; i < Cells; ++i) {
            const std::int32_t a = j * (Cells + 1) + i;
            const std::int32_t b = a + Cells + 1;
            model.triangles.push_back({(i + j) % 2, {a, a + 1, b}});
            model.triangles.push_back({1, {a + 1, b + 1, b}});
        }
    }
    model.frameVertices.assign(model.skinVertices.size(), {{0, 0, 0, 0}});
    return model;
}

// A painted RGB picture of the skin's size: smooth runs of colour across it
// with a painter's noise over them, so that nearly every pixel has a colour
// of its own.
bool writePaintedPicture(const std::string& path, int side) {
    std::mt19937 random(20270104);
    std::uniform_int_distribution<int> noise(-12, 12);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 3);
    auto level = [&](long value) {
        return static_cast<std::uint8_t>(std::clamp<long>(value + noise(random), 0, 255));
    };
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * side + x) * 3;
            p[0] = level(256L * x / side);
            p[1] = level(256L * y / side);
            p[2] = level(128L * (x + y) / side);
        }
    }
    return tervok::testing::writePng(path, side, side, PNG_FORMAT_RGB, pixels);
}

struct Workspace {
    std::string folder;
    Workspace() {
        char name[] = "/tmp/tervok-skin-bench-XXXXXX";
        folder = ::mkdtemp(name) != nullptr ? name : "";
    }
    ~Workspace() {
        if (!folder.empty()) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    }
    std::string file(const std::string& name) const { return folder + "/" + name; }

    // The model and the picture of a size, made the first time they are asked for.
    bool prepare(int side) {
        const std::string model = file("skin-" + std::to_string(side) + ".mdl");
        if (fs::exists(model)) {
            return true;
        }
        return tervok::writeBytes(model, tervok::buildMdl(gridModel(side))) &&
               writePaintedPicture(file("painted-" + std::to_string(side) + ".png"), side);
    }
};

Workspace& workspace() {
    static Workspace space;
    return space;
}

struct Program {
    std::string name; // "before" or "after"
    std::string path;
};

enum class Task { Import, Map };

void benchSkinTool(benchmark::State& state, Program program, Task task, int side, bool compare) {
    Workspace& space = workspace();
    if (space.folder.empty() || !space.prepare(side)) {
        state.SkipWithError("the model and picture could not be made");
        return;
    }
    const std::string size = std::to_string(side);
    const std::string model = space.file("skin-" + size + ".mdl");
    const std::string output =
        space.file((task == Task::Import ? "imported-" : "map-") + size + "-" + program.name +
                   (task == Task::Import ? ".mdl" : ".png"));
    ChildRun run;
    for (auto _ : state) {
        std::vector<std::string> arguments;
        if (task == Task::Import) {
            fs::copy_file(model, output, fs::copy_options::overwrite_existing);
            arguments = {program.path, "import", output, space.file("painted-" + size + ".png")};
        } else {
            arguments = {program.path, "mesh", model, output, "--scale", "8"};
        }
        run = runChild(arguments);
        if (run.status != 0) {
            state.SkipWithError("tervok-skin failed");
            return;
        }
        state.SetIterationTime(run.cpuSeconds);
    }
    state.counters["cpu_s"] = run.cpuSeconds;
    state.counters["peak_MB"] = run.peakMegabytes;
    if (compare) {
        std::string before = output;
        before.replace(before.rfind("-after"), 6, "-before");
        state.counters["same_bytes_as_before"] = fileBytes(output) == fileBytes(before) ? 1 : 0;
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Program> programs;
    const char* before = std::getenv("TERVOK_SKIN_BEFORE");
    if (before != nullptr && before[0] != '\0') {
        programs.push_back({"before", before});
    }
    programs.push_back({"after", TERVOK_SKIN_PROGRAM});
    for (const int side : {256, 2048, 5792}) {
        for (const Task task : {Task::Import, Task::Map}) {
            for (const Program& program : programs) {
                const std::string name =
                    std::string(task == Task::Import ? "SkinImport" : "SkinMap8") + "/" +
                    std::to_string(side) + "/" + program.name;
                const bool compare = program.name == "after" && programs.size() > 1;
                benchmark::RegisterBenchmark(name.c_str(), benchSkinTool, program, task, side,
                                             compare)
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kSecond);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
