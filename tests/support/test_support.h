#pragma once
// What many tests need: a scratch folder, the real-world models, fixtures on disk.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/model_writer/mdl_writer.h"

namespace tervok::testing {

// A fresh folder under the system's temporary directory, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The folder of real-world models beside the project, or "" where it is absent.
std::string sharedModelsDir();
std::string sourceDir();

// Whether the sessions run tervok with --large: ctest runs the scripted
// sessions, the golden frames and the replay tool's tests once so.
bool largeRuns();

// The names in a folder, sorted: to see that nothing was left behind.
std::vector<std::string> folderEntries(const std::string& dir);

// Writes the description's bytes into dir and gives the path.
std::string writeFixture(const TempDir& dir, const std::string& name,
                         const std::vector<std::uint8_t>& bytes);

// A named pipe at path.
bool makeFifo(const std::string& path);

// The names in a folder, sorted.
std::vector<std::string> entriesOf(const std::string& dir);

// A hang in an open or a read ends the test program with SIGALRM, a clear
// failure, instead of holding CI until its own time-out.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

} // namespace tervok::testing

namespace tervok::testing {
// Whether this is a CI run (CI set, as CI sets it: CI=true), where every
// test runs in full and none may skip for want of what CI provides.
bool underCi();
} // namespace tervok::testing

// Skips the test, saying why, where the real-world models are not beside the
// project; under CI, where they must be, fails it instead.
#define TERVOK_REQUIRE_SHARED_MODELS()                                                         \
    do {                                                                                       \
        if (::tervok::testing::sharedModelsDir().empty()) {                                    \
            if (::tervok::testing::underCi())                                                  \
                GTEST_FAIL() << "the real-world models folder ../shared/models is absent (CI " \
                                "runs every test: put it there or name it in "                  \
                                "TERVOK_SHARED_MODELS)";                                        \
            GTEST_SKIP() << "the real-world models folder ../shared/models is absent";         \
        }                                                                                      \
    } while (0)
