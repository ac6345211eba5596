// The model's save on this machine's disk, step by step: the look at the
// file that a save takes twice (before it writes, and again just before its
// rename, so that what another program wrote meanwhile is not renamed away),
// beside the whole save, its write, sync and rename included. The files are
// of the store's size and of a few MB, as the tools save.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/system/file_calls.h"
#include "platform/system/system_files.h"

namespace tervok::bench {
namespace {

// A file of `size` bytes in a scratch folder of its own, removed with it.
struct ScratchModel {
    explicit ScratchModel(std::size_t size) : bytes(size) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tervok-save-XXXXXX");
        folder = ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
        }
        path = folder + "/m.mdl";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
    }
    ~ScratchModel() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
    std::vector<std::uint8_t> bytes;
    std::string path;
};

void benchLook(benchmark::State& state, std::size_t size) {
    ScratchModel model(size);
    const int folder = ::open(model.folder.c_str(), O_RDONLY | O_DIRECTORY);
    Samples samples(state.max_iterations);
    for (auto _ : state) {
        const double t0 = nowNs();
        const EntryLook look = lookAtEntry(folder, "m.mdl");
        const double t1 = nowNs();
        if (!look.file) {
            state.SkipWithError("the file was not seen");
            break;
        }
        samples.add(t1 - t0);
        state.SetIterationTime((t1 - t0) * 1e-9);
    }
    ::close(folder);
    state.counters["median_us"] = samples.median() / 1000;
}

// What a save asks of the files: the file as it is now, then the write.
void benchWholeSave(benchmark::State& state, std::size_t size) {
    ScratchModel model(size);
    auto files = std::make_unique<SystemFiles>();
    std::vector<std::uint8_t> now(size + 1);
    std::size_t got = 0;
    if (files->readModel(model.path.c_str(), now.data(), size, got) != ReadResult::Ok) {
        state.SkipWithError("the model could not be read");
        return;
    }
    Samples samples(state.max_iterations);
    for (auto _ : state) {
        const double t0 = nowNs();
        files->readModelNow(now.data(), size, got);
        const bool saved = files->writeModel(model.path.c_str(), model.bytes.data(), size);
        const double t1 = nowNs();
        if (!saved) {
            state.SkipWithError(files->problem());
            break;
        }
        samples.add(t1 - t0);
        state.SetIterationTime((t1 - t0) * 1e-9);
    }
    state.counters["median_us"] = samples.median() / 1000;
}

} // namespace

void registerSaveBenchmarks() {
    const std::pair<const char*, std::size_t> sizes[] = {{"store", ModelStoreBytes},
                                                          {"4MiB", std::size_t(4) << 20}};
    for (const auto& [name, size] : sizes) {
        benchmark::RegisterBenchmark((std::string("Save/") + name + "/look").c_str(), benchLook,
                                     size)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("Save/") + name + "/whole").c_str(),
                                     benchWholeSave, size)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace tervok::bench
