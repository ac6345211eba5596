// A pass that changed nothing lets the platform wait for other input: the
// next pass on the same input must then be that pass again, frame and all.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/app_fixture.h"

namespace tervok {
namespace {

using testing::StartedProgram;

constexpr std::uint8_t Release = 0x80;

class Resting : public StartedProgram {
  protected:
    // Whether the pass with this input, after two more with it, lets the
    // platform rest.
    bool restsAfterWarmUp(std::uint8_t key, MouseReading mouse) {
        pointer(mouse.x, mouse.y, mouse.buttons);
        passes(key, 2);
        const long before = platform->rests;
        pass(key);
        return platform->rests > before;
    }
};

struct HeldInput {
    const char* what;
    std::uint8_t key;
    MouseReading mouse;
    std::int16_t depth; // the view's depth at the start; 0 keeps the start view's
    bool rests;
};

TEST_F(Resting, OnlyPassesThatChangeNothingLetThePlatformWait) {
    const HeldInput cases[] = {
        {"nothing held", 0, {0, 160, 100}, 0, true},
        {"a key's release", Scan::Up | Release, {0, 160, 100}, 0, true},
        {"Up held", Scan::Up, {0, 160, 100}, 0, false},
        {"'=' held below the limit", Scan::Equals, {0, 160, 100}, 0, false},
        {"'=' held at the limit", Scan::Equals, {0, 160, 100}, 32767, true},
        {"'-' held at the nearest depth", Scan::Minus, {0, 160, 100}, 8, true},
        {"'-' held above it", Scan::Minus, {0, 160, 100}, 0, false},
        {"F2 held after it switched", Scan::F2, {0, 160, 100}, 0, true},
        {"the right button off the centre", 0, {2, 250, 100}, 0, false},
        {"the right button at the centre", 0, {2, 160, 100}, 0, true},
        {"both buttons off the centre", 0, {3, 250, 100}, 0, true},
        {"the left button held still on the skin", 0, {1, 5, 5}, 0, true},
    };
    for (const HeldInput& held : cases) {
        SCOPED_TRACE(held.what);
        // A fresh start for each case.
        state = std::make_unique<ProgramState>();
        platform = std::make_unique<TestPlatform>();
        SetUp();
        if (held.depth != 0) {
            state->pipeline.view.depth = held.depth;
        }
        EXPECT_EQ(restsAfterWarmUp(held.key, held.mouse), held.rests);
    }
}

TEST_F(Resting, APassThatMovesOrPaintsOrAsksNeverRests) {
    pointer(100, 50, 0);
    pass(0);
    const long before = platform->rests;
    pointer(101, 50, 0); // the pointer moved since the last pass
    pass(0);
    EXPECT_EQ(platform->rests, before);

    paintAStroke(); // its last pass commits
    const long afterStroke = platform->rests;
    pass(0);
    EXPECT_EQ(platform->rests, afterStroke + 1) << "the pass after the commit is at rest";

    // The question asked and answered N: the pass that asked does not rest.
    platform->onWait = [](TestPlatform& p) { p.scanCode = Scan::N; };
    const long beforeQuestion = platform->rests;
    pass(Scan::S);
    EXPECT_EQ(platform->rests, beforeQuestion);
}

// The property the platform relies on, over a long run of mixed input:
// wherever a pass lets it rest, the next pass on the same input presents the
// same frame and leaves every part of the program as it was.
TEST_F(Resting, ThePassAfterARestingOneOnTheSameInputIsTheSame) {
    const std::uint8_t keys[] = {0,           Scan::Up,   Scan::Down,  Scan::Left,
                                 Scan::Right, Scan::Equals, Scan::Minus, Scan::F1,
                                 Scan::F2,    Scan::U,    Scan::Up | Release, Scan::F2 | Release};
    const MouseReading pointers[] = {{0, 160, 100}, {0, 5, 5},     {1, 5, 5},    {1, 40, 30},
                                     {2, 250, 100}, {2, 160, 100}, {2, 159, 100}, {3, 200, 40},
                                     {1, 100, 197}, {0, 300, 190}};
    std::mt19937 random(23);
    long rested = 0, moved = 0;
    for (int step = 0; step < 400; ++step) {
        const std::uint8_t key = keys[random() % std::size(keys)];
        const MouseReading mouse = pointers[random() % std::size(pointers)];
        pointer(mouse.x, mouse.y, mouse.buttons);
        const int held = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < held; ++i) {
            const long before = platform->rests;
            ASSERT_TRUE(pass(key));
            if (platform->rests == before) {
                ++moved;
                continue;
            }
            ++rested;
            SCOPED_TRACE("step " + std::to_string(step) + ", key " + std::to_string(key));
            const std::vector<std::uint8_t> frame(platform->lastFrame,
                                                  platform->lastFrame + FrameBytes);
            const std::vector<std::uint8_t> skinBefore = skin();
            const ViewState viewBefore = view();
            const LoopState loopBefore = state->loop;
            const PaintState paintBefore = state->paint;
            const MouseState mouseBefore = state->mouse;
            ASSERT_TRUE(pass(key));
            ASSERT_EQ(platform->rests, before + 2);
            ASSERT_TRUE(std::equal(frame.begin(), frame.end(), platform->lastFrame));
            ASSERT_EQ(skin(), skinBefore);
            ASSERT_TRUE(view() == viewBefore);
            ASSERT_TRUE(state->loop == loopBefore);
            ASSERT_TRUE(state->paint == paintBefore);
            ASSERT_TRUE(state->mouse == mouseBefore);
        }
    }
    // Both kinds of pass came often enough for the run to mean something.
    EXPECT_GT(rested, 100);
    EXPECT_GT(moved, 100);
}

} // namespace
} // namespace tervok
