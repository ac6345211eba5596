// Nothing is allocated while the loop runs, under --large too: every store a
// model beyond the original's limits needs is taken at start-up. Every
// allocation of this test program is counted.

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "app/interaction_loop.h"
#include "app/startup.h"
#include "tests/support/test_platform.h"
#include "tests/support/test_support.h"

namespace {
std::atomic<long> allocations{0};
} // namespace

namespace {
void* counted(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

// Every form the program and the test use, so that each release goes where
// its allocation came from.
void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tervok {
namespace {

// A thousand vertices in 25 rings, 1,920 triangles, a skin 512 wide and a
// first frame that is a group of two pictures.
std::vector<std::uint8_t> largeModel() {
    MdlDescription d = sphereModel(512, 64, 25, 40);
    d.frameType = 1;
    d.groupPictures = 2;
    return buildMdl(d);
}

TEST(LoopMemory, UnderLargeNoPassAllocates) {
    testing::TempDir dir;
    const std::string path = testing::writeFixture(dir, "large.mdl", largeModel());
    auto state = std::make_unique<ProgramState>();
    auto platform = std::make_unique<TestPlatform>();
    const ModelCommandLine line = modelCommandLine(path.c_str(), true);
    ASSERT_TRUE(startUp(line.argc, line.argv, *state, *platform)) << platform->consoleOutput;
    ASSERT_EQ(state->model.header.Numverts, 1000);
    ASSERT_GT(state->model.header.Numtris, 1800);

    // The count sees this program's allocations.
    const long probe = allocations.load();
    EXPECT_NE(std::make_unique<int>(1), nullptr);
    ASSERT_EQ(allocations.load(), probe + 1);

    const long before = allocations.load();
    // Textured, then nearer and turned, a stroke with its commit and undo,
    // then the wireframe: every table at its fullest.
    const struct {
        std::uint16_t buttons;
        std::int16_t x, y;
        std::uint8_t key;
    } steps[] = {{0, 0, 0, 0},     {1, 5, 5, 0},   {1, 300, 60, 0}, {0, 300, 60, 0},
                 {0, 0, 0, 12},    {0, 0, 0, 77},  {0, 0, 0, 22},   {0, 0, 0, 22 + 128},
                 {0, 0, 0, 60},    {0, 0, 0, 188}, {0, 0, 0, 75},   {0, 0, 0, 0}};
    for (const auto& step : steps) {
        platform->mouse = {step.buttons, step.x, step.y};
        platform->scanCode = step.key;
        for (int pass = 0; pass < 5; ++pass) {
            ASSERT_TRUE(runPass(*state, *platform));
        }
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(state->loop.wireframeMode, 1);
}

} // namespace
} // namespace tervok
