// tervok-soak REPLAY MODEL WORKDIR PASSES [SEED]
//
// Runs tervok-replay (REPLAY) on a copy of MODEL in WORKDIR through a seeded
// random session of PASSES passes, then checks what a user relies on: the
// program ran to the end, said what it did and nothing else, kept its memory
// flat (resident size at the end against that after the first 10,000 passes),
// and left a file that differs from MODEL only in the first skin's pixels,
// with no temporary file beside it. Prints the figures; exit status 0 when all
// holds, 1 otherwise.

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/records.h"
#include "tests/soak/replay_child.h"
#include "tests/soak/soak_script.h"

namespace tervok::soak {
namespace {

namespace fs = std::filesystem;
using replay::Child;
using replay::Marker;
using replay::Memory;

constexpr long EarlyPasses = 10000;
// Resident memory may differ by this much between the two markers: a page
// or two that the kernel accounts differently is no growth.
constexpr long RssSlackKb = 8;

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

struct Run {
    std::string replay, model, work;
    long passes = 0;
    std::uint64_t seed = 1;
};

// The first skin's pixels, of them the rows the screen shows: the only bytes
// that painting reaches, so the only ones a save may change.
struct Skin {
    std::size_t begin = 88, end = 88;
    int width = 0, rows = 0;
};

Skin skinOf(const std::vector<std::uint8_t>& file) {
    Skin skin;
    if (file.size() < 84) {
        return skin;
    }
    const std::int32_t width = readInt32(file.data() + 52);
    const std::int32_t height = readInt32(file.data() + 56);
    if (width > 0 && height > 0) {
        skin.width = width;
        skin.rows = height < 200 ? height : 200;
        skin.end = skin.begin + std::size_t(width) * std::size_t(skin.rows);
    }
    return skin;
}

struct Verdict {
    bool ok = true;
    void fail(const std::string& what) {
        std::printf("  FAILED: %s\n", what.c_str());
        ok = false;
    }
};

// Files that the run may leave in its folder; anything else is a leftover.
void checkFolder(const Run& run, const std::string& modelName, Verdict& verdict) {
    for (const auto& entry : fs::directory_iterator(run.work)) {
        const std::string name = entry.path().filename().string();
        if (name != modelName && name != "soak.txt" && name != "replay.out" &&
            name != "replay.err" && name.rfind("mark-", 0) != 0) {
            verdict.fail("left in the folder: " + name);
        }
    }
}

void checkFile(const std::vector<std::uint8_t>& original, const std::vector<std::uint8_t>& final,
               const Skin& skin, Verdict& verdict, long& skinBytesChanged) {
    skinBytesChanged = 0;
    if (final.size() != original.size()) {
        verdict.fail("the file is " + std::to_string(final.size()) + " bytes, was " +
                     std::to_string(original.size()));
        return;
    }
    for (std::size_t at = 0; at < final.size(); ++at) {
        if (final[at] == original[at]) {
            continue;
        }
        if (at >= skin.begin && at < skin.end) {
            ++skinBytesChanged;
        } else {
            verdict.fail("byte " + std::to_string(at) + " outside the skin changed");
            return;
        }
    }
}

int soak(const Run& run) {
    const std::vector<std::uint8_t> original = readFile(run.model);
    if (original.empty()) {
        std::printf("Cannot read %s\n", run.model.c_str());
        return 1;
    }
    const std::string modelName = fs::path(run.model).filename().string();
    const std::string copy = run.work + "/" + modelName;
    fs::create_directories(run.work);
    fs::copy_file(run.model, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
    const Skin skin = skinOf(original);

    Marker early(run.work + "/mark-early"), end(run.work + "/mark-end");
    if (!early.ready() || !end.ready()) {
        std::printf("Cannot make the markers in %s\n", run.work.c_str());
        return 1;
    }
    SoakPlan plan;
    plan.passes = run.passes;
    plan.seed = run.seed;
    plan.skinWidth = skin.width;
    plan.skinRows = skin.rows;
    plan.markAt = EarlyPasses;
    plan.earlyMarker = early.path();
    plan.endMarker = end.path();
    const SoakScript script = writeSoakScript(plan);
    if (!writeText(run.work + "/soak.txt", script.text)) {
        std::printf("Cannot write the script\n");
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    Child child = replay::spawn(run.replay, {modelName, "soak.txt"}, run.work,
                                run.work + "/replay.out", run.work + "/replay.err");
    // Each marker: the program held there, its memory read, then let go.
    Memory atEarly, atEnd;
    const std::chrono::seconds patience(3600);
    bool marked = early.reach(child, patience);
    atEarly = replay::readMemory(child.pid);
    marked = marked && early.release(child, patience) && end.reach(child, patience);
    atEnd = replay::readMemory(child.pid);
    marked = marked && end.release(child, patience);
    child.wait();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    Verdict verdict;
    std::printf("soak %s: %ld passes, seed %llu, %.1f s (%.0f passes/s); %ld saves, %ld declined\n",
                modelName.c_str(), script.passes, static_cast<unsigned long long>(run.seed),
                seconds, static_cast<double>(script.passes) / seconds, script.saves, script.declines);
    const int status = child.status;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        verdict.fail(WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                         : "exit status " + std::to_string(WEXITSTATUS(status)));
    }
    if (marked) {
        std::printf("  resident: %ld kB after %ld passes, %ld kB at the end; peak %ld kB\n",
                    atEarly.rssKb, EarlyPasses, atEnd.rssKb, atEnd.peakKb);
        if (atEnd.rssKb > atEarly.rssKb + RssSlackKb) {
            verdict.fail("resident memory grew by " + std::to_string(atEnd.rssKb - atEarly.rssKb) +
                         " kB");
        }
    } else {
        verdict.fail("the run ended before its markers");
    }
    std::string expected = "Main mem ok\nLoaded " + modelName + "\n";
    for (long i = 0; i < script.saves; ++i) {
        expected += "Saved " + modelName + "\n";
    }
    if (readText(run.work + "/replay.out") != expected) {
        verdict.fail("the console said something else; see " + run.work + "/replay.out");
    }
    const std::string errors = readText(run.work + "/replay.err");
    if (!errors.empty()) {
        verdict.fail("errors: " + errors);
    }
    long skinBytesChanged = 0;
    checkFile(original, readFile(copy), skin, verdict, skinBytesChanged);
    std::printf("  the saved file: %ld skin bytes painted, every other byte as it was\n",
                skinBytesChanged);
    checkFolder(run, modelName, verdict);
    std::printf("  %s\n", verdict.ok ? "ok" : "FAILED");
    return verdict.ok ? 0 : 1;
}

} // namespace
} // namespace tervok::soak

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fputs("Usage: tervok-soak REPLAY MODEL WORKDIR PASSES [SEED]\n", stderr);
        return 2;
    }
    tervok::soak::Run run;
    // The program runs inside the work folder: every path made absolute first.
    run.replay = std::filesystem::absolute(argv[1]).string();
    run.model = std::filesystem::absolute(argv[2]).string();
    run.work = std::filesystem::absolute(argv[3]).string();
    run.passes = std::atol(argv[4]);
    run.seed = argc == 6 ? std::strtoull(argv[5], nullptr, 10) : 1;
    if (run.passes < 2 * tervok::soak::EarlyPasses) {
        std::fprintf(stderr, "PASSES must be at least %ld\n", 2 * tervok::soak::EarlyPasses);
        return 2;
    }
    return tervok::soak::soak(run);
}
