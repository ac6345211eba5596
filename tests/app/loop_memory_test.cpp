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
#include "platform/png/png_image.h"
#include "screen/palette.h"
#include "tests/support/test_platform.h"
#include "tests/support/test_support.h"
#include "tools/skin/skin_follow.h"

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
MdlDescription largeDescription() {
    MdlDescription d = sphereModel(512, 64, 25, 40);
    d.frameType = 1;
    d.groupPictures = 2;
    return d;
}
std::vector<std::uint8_t> largeModel() {
    return buildMdl(largeDescription());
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

// A followed picture is decoded when its file changes; the looks at a file
// that does not change, and U putting back the whole skin a take replaced,
// take nothing.
TEST(LoopMemory, FollowingAPictureThatDoesNotChangeNoPassAllocates) {
    testing::TempDir dir;
    const MdlDescription description = largeDescription();
    const std::string path = testing::writeFixture(dir, "large.mdl", buildMdl(description));
    std::vector<std::uint8_t> picture = description.skins[0];
    picture[picture.size() - 1] = static_cast<std::uint8_t>(picture.back() ^ 1);
    const std::string png = dir.file("skin.png");
    ASSERT_TRUE(writeIndexedPng(png.c_str(), picture.data(), 512, 64, Palette));
    auto state = std::make_unique<ProgramState>();
    auto platform = std::make_unique<TestPlatform>();
    FileFollower follower(png.c_str(), false);
    state->following.picture = &follower;
    const ModelCommandLine line = modelCommandLine(path.c_str(), true);
    ASSERT_TRUE(startUp(line.argc, line.argv, *state, *platform)) << platform->consoleOutput;
    ASSERT_TRUE(runPass(*state, *platform)); // the take at the start
    ASSERT_EQ(platform->consoleOutput.find("Took"), platform->consoleOutput.rfind("Took"));
    ASSERT_NE(platform->consoleOutput.find("1 of 32768 pixels changed"), std::string::npos)
        << platform->consoleOutput;

    const long before = allocations.load();
    for (const std::uint8_t key :
         {std::uint8_t{0}, Scan::U, std::uint8_t{Scan::U | 0x80}, std::uint8_t{0}}) {
        platform->scanCode = key;
        for (int pass = 0; pass < 5; ++pass) {
            ASSERT_TRUE(runPass(*state, *platform));
        }
    }
    EXPECT_EQ(allocations.load() - before, 0);
    // U put back the skin as loaded, its last pixel too.
    EXPECT_EQ(state->model.skinPixels()[picture.size() - 1], description.skins[0].back());
}

} // namespace
} // namespace tervok
