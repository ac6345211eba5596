// The benchmark program: every group registered on the models at hand.

#include <cstdio>

#include "bench/bench_support.h"

int main(int argc, char** argv) {
    using namespace tervok::bench;
    const std::vector<BenchModel> models = benchModels();
    if (models.size() < 2) {
        std::fprintf(stderr, "../shared/models/zombie.mdl is absent: the sample model only\n");
    }
    registerPassBenchmarks(models);
    registerViewBenchmarks(models);
    registerStartupBenchmarks(models);
    registerWorstBenchmarks(openableModels());
    // The models that open only with --large, at their start and worst views.
    registerWorstBenchmarks(largeModels());
    registerSaveBenchmarks();
#ifdef TERVOK_BENCH_WINDOW
    registerPresentBenchmarks(models);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
