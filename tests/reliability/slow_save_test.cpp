// Saves whose sync is slowed (strace delays every fsync by a second), met
// through tervok-replay while the new file waits to be renamed: a byte
// another program writes into the model then is never renamed away, and a
// replay ended then by SIGTERM or SIGHUP finishes its save, as the window
// does, and leaves nothing beside the model. One killed outright leaves its
// new file, which the next save removes. And, unslowed, a byte written in
// place before the save with the file's time put back is found.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/soak/replay_child.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

namespace fs = std::filesystem;
using testing::entriesOf;
using testing::TempDir;

const char* const Strace = "/usr/bin/strace";
const std::string Replay = std::string(TERVOK_BINARY_DIR) + "/bin/tervok-replay";

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stroke across the skin, then S and Y; the second save, where the script
// asks for one, comes after the first has been answered.
// `beforeSave` comes between the stroke and the first save.
std::string script(bool saveTwice, const std::string& beforeSave = "") {
    const std::string save = "key 31\npass\nkey 21\nkey 149\npass 3\n";
    return "mouse 2 2 1\npass\nmouse 100 50 1\npass\nmouse 100 50 0\npass\n" + beforeSave +
           save + (saveTwice ? save : "") + "key 1\npass\n";
}

// The replay traced by strace, every fsync delayed: the child's own pid is
// the tracee's, found once strace has started it.
struct SlowReplay {
    replay::Child tracer;
    pid_t tracee = -1;

    SlowReplay(const TempDir& dir, const std::string& scriptName) {
        // The leak check of a sanitized build cannot run under ptrace; the
        // runs without strace keep it.
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string asan = "ASAN_OPTIONS=" +
                                 std::string(options != nullptr ? options : "") +
                                 (options != nullptr && *options != '\0' ? ":" : "") +
                                 "detect_leaks=0";
        tracer = replay::spawn(Strace,
                               {"-o", "/dev/null", "-E", asan, "-e", "trace=fsync", "-e",
                                "inject=fsync:delay_enter=1000000", Replay, "m.mdl", scriptName},
                               dir.path(), dir.file("out"), dir.file("err"));
    }
    ~SlowReplay() { tracer.kill(); }

    // Waits until the save's new file is there at the model's full size:
    // written, now in its sync.
    bool inSync(const TempDir& dir, std::uintmax_t size) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until && tracer.stillRunning()) {
            for (const std::string& name : entriesOf(dir.path())) {
                std::error_code error;
                if (name.rfind(".tervok-save-", 0) == 0 &&
                    fs::file_size(dir.file(name), error) == size) {
                    std::ifstream children("/proc/" + std::to_string(tracer.pid) + "/task/" +
                                           std::to_string(tracer.pid) + "/children");
                    return static_cast<bool>(children >> tracee);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

// Skips the test, saying why, where the sync cannot be slowed.
#define TERVOK_REQUIRE_STRACE()                                                             \
    do {                                                                                   \
        if (::access(Strace, X_OK) != 0)                                                   \
            GTEST_SKIP() << Strace << " is not here: the sync cannot be slowed";           \
    } while (0)

class SlowSave : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(model.empty());
        writeModel();
    }
    void writeModel() {
        std::ofstream(dir.file("m.mdl"), std::ios::binary)
            .write(reinterpret_cast<const char*>(model.data()), std::streamsize(model.size()));
    }
    void writeScript(const std::string& name, bool saveTwice) {
        std::ofstream(dir.file(name)) << script(saveTwice);
    }
    // The model as the replay saves it with nothing in its way.
    std::vector<std::uint8_t> savedAlone() {
        TempDir alone;
        std::ofstream(alone.file("m.mdl"), std::ios::binary)
            .write(reinterpret_cast<const char*>(model.data()), std::streamsize(model.size()));
        std::ofstream(alone.file("s")) << script(false);
        replay::Child child =
            replay::spawn(Replay, {"m.mdl", "s"}, alone.path(), alone.file("out"),
                          alone.file("err"));
        child.wait();
        return child.exitedWith(0) ? readBytes(alone.file("m.mdl")) : std::vector<std::uint8_t>{};
    }

    TempDir dir;
    std::vector<std::uint8_t> model = readBytes(testing::sourceDir() + "/samples/sample.mdl");
};

const std::string Loaded = "Main mem ok\nLoaded m.mdl\n";

// Failed before: "Saved m.mdl", and the byte was gone.
TEST_F(SlowSave, AByteWrittenWhileTheSaveSyncsIsKeptWithThePaint) {
    TERVOK_REQUIRE_STRACE();
    writeScript("s", true);
    SlowReplay run(dir, "s");
    ASSERT_TRUE(run.inSync(dir, model.size())) << readText(dir.file("err"));
    // Outside the skin: the header's flags, as `dd conv=notrunc` writes.
    constexpr long Flags = 76;
    const int fd = ::open(dir.file("m.mdl").c_str(), O_WRONLY);
    const std::uint8_t byte = 0x5A;
    ASSERT_EQ(::pwrite(fd, &byte, 1, Flags), 1);
    ::close(fd);
    run.tracer.wait();
    ASSERT_TRUE(run.tracer.exitedWith(0)) << readText(dir.file("err"));
    EXPECT_EQ(readText(dir.file("out")),
              Loaded + "Error saving file. m.mdl\n  changed on disk while it was being saved\n" +
                  "Saved m.mdl\n  with what was written to it since it was loaded\n");
    std::vector<std::uint8_t> expected = savedAlone();
    ASSERT_EQ(expected.size(), model.size());
    expected[Flags] = byte;
    EXPECT_EQ(readBytes(dir.file("m.mdl")), expected);
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"err", "m.mdl", "out", "s"}));
}

// Failed before: "Saved m.mdl", the byte reverted. The save's look is taken
// at a marker before the save, the byte written in place and the
// modification time put back, as `dd conv=notrunc` and `touch -r` do.
TEST_F(SlowSave, AByteWrittenInPlaceWithItsTimePutBackIsKeptWithThePaint) {
    replay::Marker marker(dir.file("marker"));
    std::ofstream(dir.file("s")) << script(false, "shot " + marker.path() + "\n");
    replay::Child child =
        replay::spawn(Replay, {"m.mdl", "s"}, dir.path(), dir.file("out"), dir.file("err"));
    ASSERT_TRUE(marker.reach(child)) << readText(dir.file("err"));
    struct stat before;
    ASSERT_EQ(::stat(dir.file("m.mdl").c_str(), &before), 0);
    constexpr long Flags = 76;
    const int fd = ::open(dir.file("m.mdl").c_str(), O_WRONLY);
    const std::uint8_t byte = 0x5A;
    ASSERT_EQ(::pwrite(fd, &byte, 1, Flags), 1);
    ::close(fd);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("m.mdl").c_str(), times, 0), 0);
    struct stat after;
    ASSERT_EQ(::stat(dir.file("m.mdl").c_str(), &after), 0);
    ASSERT_TRUE(after.st_ino == before.st_ino && after.st_size == before.st_size &&
                after.st_mtim.tv_nsec == before.st_mtim.tv_nsec);
    ASSERT_TRUE(marker.release(child));
    child.wait();
    ASSERT_TRUE(child.exitedWith(0)) << readText(dir.file("err"));
    EXPECT_EQ(readText(dir.file("out")),
              Loaded + "Saved m.mdl\n  with what was written to it since it was loaded\n");
    std::vector<std::uint8_t> expected = savedAlone();
    ASSERT_EQ(expected.size(), model.size());
    expected[Flags] = byte;
    EXPECT_EQ(readBytes(dir.file("m.mdl")), expected);
}

struct Ending {
    const char* name;
    int signal;
    int status;
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class SlowSaveEnded : public SlowSave, public ::testing::WithParamInterface<Ending> {};

// Failed before: the replay ended at once with the signal, its new file left.
TEST_P(SlowSaveEnded, FinishesTheSaveAndLeavesNothing) {
    TERVOK_REQUIRE_STRACE();
    const Ending& ending = GetParam();
    writeScript("s", false);
    SlowReplay run(dir, "s");
    ASSERT_TRUE(run.inSync(dir, model.size())) << readText(dir.file("err"));
    ASSERT_EQ(::kill(run.tracee, ending.signal), 0);
    run.tracer.wait();
    EXPECT_TRUE(run.tracer.exitedWith(ending.status)) << run.tracer.status;
    EXPECT_EQ(readText(dir.file("out")), Loaded + "Saved m.mdl\n");
    EXPECT_EQ(readBytes(dir.file("m.mdl")), savedAlone());
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"err", "m.mdl", "out", "s"}));
}

INSTANTIATE_TEST_SUITE_P(BySignal, SlowSaveEnded,
                         ::testing::Values(Ending{"SIGTERM", SIGTERM, 128 + SIGTERM},
                                           Ending{"SIGHUP", SIGHUP, 128 + SIGHUP}),
                         [](const ::testing::TestParamInfo<Ending>& ending) {
                             return std::string(ending.param.name);
                         });

// Failed before: every killed save's new file stayed for good.
TEST_F(SlowSave, ANewFileLeftByAKilledSaveIsRemovedByTheNextSave) {
    TERVOK_REQUIRE_STRACE();
    writeScript("s", false);
    std::string left;
    {
        SlowReplay run(dir, "s");
        ASSERT_TRUE(run.inSync(dir, model.size())) << readText(dir.file("err"));
        ASSERT_EQ(::kill(run.tracee, SIGKILL), 0);
        run.tracer.wait();
    }
    for (const std::string& name : entriesOf(dir.path())) {
        left = name.rfind(".tervok-save-", 0) == 0 ? name : left;
    }
    ASSERT_FALSE(left.empty()) << "a killed save leaves its new file";
    EXPECT_EQ(readBytes(dir.file("m.mdl")), model);

    // What is not this program's, or not left before it started, stays: a
    // name of another pattern, another user's file, a file made since.
    std::ofstream(dir.file(".tervok-save-notmine")) << "x";
    std::ofstream(dir.file(".tervok-save-00000a")) << "another user's";
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(dir.file(".tervok-save-00000a").c_str(), 12345, 12345), 0);
    } else {
        std::printf("[ SKIPPED  ] another user's new file: only root can make one\n");
        fs::remove(dir.file(".tervok-save-00000a"));
    }
    std::ofstream(dir.file(".tervok-save-00000b")) << "another save's, under way";
    const struct timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(".tervok-save-00000b").c_str(), later, 0), 0);

    replay::Child next = replay::spawn(Replay, {"m.mdl", "s"}, dir.path(), dir.file("out"),
                                       dir.file("err"));
    next.wait();
    ASSERT_TRUE(next.exitedWith(0)) << readText(dir.file("err"));
    EXPECT_EQ(readBytes(dir.file("m.mdl")), savedAlone());
    std::vector<std::string> kept = {".tervok-save-00000b", ".tervok-save-notmine", "err",
                                     "m.mdl", "out", "s"};
    if (asRoot) {
        kept.insert(kept.begin(), ".tervok-save-00000a");
    }
    EXPECT_EQ(entriesOf(dir.path()), kept);
}

} // namespace
} // namespace tervok
