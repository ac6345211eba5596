// The view pipeline's parts alone: the rasterizer per pixel, the transform,
// and the model drawings as a pass calls them.

#include <cstring>
#include <string>

#include "bench/bench_support.h"
#include "view/screen_triangles.h"
#include "view/view_pipeline.h"

namespace tervok::bench {
namespace {

// A skin as wide as any the program accepts and tall enough for every texel
// address the rasterizer can form (511 rows and columns), never 0.
struct BenchSkin {
    static constexpr int Width = 320;
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(512 * Width);
    BenchSkin() {
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<std::uint8_t>(1 + (i * 7 + i / Width) % 255);
        }
    }
    SkinSource source() const { return {pixels.data(), Width}; }
};

// Half the frame in one triangle, textured with 256 × 160 texels.
constexpr RasterCorner LargeTriangle[3] = {{0, 0, 0, 0}, {319, 0, 255, 0}, {0, 199, 0, 159}};

int drawnPixels(const std::uint8_t* frame) {
    int count = 0;
    for (int i = 0; i < FrameBytes; ++i) {
        count += frame[i] != 0 ? 1 : 0;
    }
    return count;
}

// As the model is drawn: onto a frame where nothing is drawn yet.
void benchLargeTriangle(benchmark::State& state) {
    const BenchSkin skin;
    auto raster = std::make_unique<RasterState>();
    auto coverage = std::make_unique<Coverage>();
    std::vector<std::uint8_t> frame(FrameBytes);
    std::memcpy(raster->corners.slot, LargeTriangle, sizeof LargeTriangle);
    clearCoverage(*coverage);
    rasterizeUncovered(*raster, *coverage, frame.data(), skin.source());
    const int pixels = drawnPixels(frame.data());
    Samples samples(state.max_iterations);
    for (auto _ : state) {
        std::memcpy(raster->corners.slot, LargeTriangle, sizeof LargeTriangle);
        clearCoverage(*coverage);
        const double t0 = nowNs();
        rasterizeUncovered(*raster, *coverage, frame.data(), skin.source());
        const double t1 = nowNs();
        samples.add(t1 - t0);
        state.SetIterationTime((t1 - t0) * 1e-9);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["pixels"] = pixels;
    state.counters["ns_per_pixel"] = samples.median() / pixels;
}

// 399 vertices, the array's capacity, spread like a model's over ±255.
std::vector<BaseVertex> spreadVertices() {
    std::vector<BaseVertex> vertices(ViewVertexCapacity);
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::int16_t>(static_cast<int>((seed >> 16) % 511) - 255);
    };
    for (BaseVertex& v : vertices) {
        v = {next(), next(), next()};
    }
    return vertices;
}

void benchTransform(benchmark::State& state) {
    const std::vector<BaseVertex> base = spreadVertices();
    auto array = std::make_unique<ViewVertexArray>();
    ViewState view;
    view.angles[0] = 123;
    view.angles[1] = 987;
    Samples samples(state.max_iterations);
    for (auto _ : state) {
        const double t0 = nowNs();
        transformVertices(*array, view, base.data(), ViewVertexCapacity);
        const double t1 = nowNs();
        samples.add(t1 - t0);
        state.SetIterationTime((t1 - t0) * 1e-9);
        benchmark::DoNotOptimize(array->vertices);
    }
    state.counters["median_us"] = samples.median() / 1000;
}

enum class Part { TexturedModel, Wireframe, ScreenTriangles };

struct DrawCase {
    const char* name;
    Part part;
    std::int16_t depth;
};

const DrawCase DrawCases[] = {
    {"textured/start", Part::TexturedModel, 1000},
    {"textured/depth296", Part::TexturedModel, 296},
    {"wireframe/start", Part::Wireframe, 1000},
    {"wireframe/depth296", Part::Wireframe, 296},
    {"screen_triangles/start", Part::ScreenTriangles, 1000},
};

// The model's drawing as a pass makes it after the view keys, over the skin the pass
// shows; the frame is not cleared in between, which changes no cost.
void benchDrawing(benchmark::State& state, const BenchModel& model, const DrawCase& c) {
    auto program = startProgram(state, model);
    if (program == nullptr) {
        return;
    }
    ProgramState& ps = *program->state;
    ps.pipeline.view.depth = c.depth;
    std::uint8_t* frame = ps.buffers.backBuffer;
    const BaseVertex* store = ps.baseVertexStore();
    Samples samples(state.max_iterations);
    for (auto _ : state) {
        const double t0 = nowNs();
        switch (c.part) {
        case Part::TexturedModel:
            drawTexturedModel(ps.pipeline, frame, store, ps.model);
            break;
        case Part::Wireframe:
            drawWireframe(ps.pipeline, frame, store, ps.model);
            drawVertexDots(ps.pipeline, frame, store, ps.model);
            break;
        case Part::ScreenTriangles:
            transformVertices(ps.pipeline.vertices, ps.pipeline.view, store,
                              ps.model.header.Numverts);
            buildScreenTriangles(ps.pipeline.triangles, ps.pipeline.vertices, ps.model);
            break;
        }
        const double t1 = nowNs();
        samples.add(t1 - t0);
        state.SetIterationTime((t1 - t0) * 1e-9);
        benchmark::DoNotOptimize(frame);
    }
    state.counters["median_us"] = samples.median() / 1000;
}

} // namespace

void registerViewBenchmarks(const std::vector<BenchModel>& models) {
    benchmark::RegisterBenchmark("Rasterizer/large_triangle", benchLargeTriangle)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Transform/399_vertices", benchTransform)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    for (const BenchModel& model : models) {
        for (const DrawCase& c : DrawCases) {
            benchmark::RegisterBenchmark(("Drawing/" + model.name + "/" + c.name).c_str(),
                                         benchDrawing, model, c)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

} // namespace tervok::bench
