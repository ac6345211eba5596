#include "app/interaction_loop.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/text.h"
#include "tests/app/app_fixture.h"

namespace tervok {
namespace {

using testing::StartedProgram;
using Frame = std::vector<std::uint8_t>;

constexpr std::uint8_t Release = 0x80;

class InteractionLoop : public StartedProgram {
  protected:
    std::vector<Frame> presented;

    void SetUp() override {
        StartedProgram::SetUp();
        platform->onPresent = [this](TestPlatform& p) {
            presented.emplace_back(p.lastFrame, p.lastFrame + FrameBytes);
        };
    }

    // Bytes the keyboard sends while the save question waits, one per wait.
    void answerWith(std::vector<std::uint8_t> bytes) {
        platform->onWait = [bytes, next = std::size_t{0}](TestPlatform& p) mutable {
            ASSERT_LT(next, bytes.size()) << "the question waited for more bytes";
            p.scanCode = bytes[next++];
        };
    }
};

Frame withQuestion(Frame frame) {
    const TextState text{15, 92, 110};
    drawText(text, frame.data(), "Save Mdl Y/N ?");
    return frame;
}

// ---- The toggle keys and their latch.

struct LatchStep {
    std::uint8_t key;
    std::int16_t wireframeMode;
    std::int16_t helpVisible;
    std::uint8_t keyLatch;
};

TEST_F(InteractionLoop, ToggleKeysActOncePerPressUntilAReleaseIsSeen) {
    const LatchStep steps[] = {
        {Scan::F2, 1, -1, 1},           // F2 goes down: wireframe
        {Scan::F2, 1, -1, 1},           // held: its repeats do nothing
        {Scan::F2, 1, -1, 1},           //
        {Scan::F1, 1, -1, 1},           // F1 before any key came up: nothing
        {Scan::F1 | Release, 1, -1, 0}, // a release clears the latch at the pass's end
        {Scan::F1, 1, 1, 1},            // now F1 works
        {Scan::F2, 1, 1, 1},            // and F2 is latched out again
        {Scan::F2 | Release, 1, 1, 0},  //
        {0, 1, 1, 0},                   // no key: the latch stays clear
        {Scan::F2, -1, 1, 1},           // the next press switches back
        {Scan::Up | Release, -1, 1, 0}, // any byte with bit 7 set clears it
        {Scan::F1, -1, -1, 1},
    };
    int index = 0;
    for (const LatchStep& step : steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        ASSERT_TRUE(pass(step.key));
        EXPECT_EQ(state->loop.wireframeMode, step.wireframeMode);
        EXPECT_EQ(state->loop.helpVisible, step.helpVisible);
        EXPECT_EQ(state->loop.keyLatch, step.keyLatch);
    }
}

TEST_F(InteractionLoop, UndoIsLatchedLikeTheOtherToggles) {
    paintAStroke();
    const std::vector<std::uint8_t> painted = skin();
    ASSERT_NE(painted, skinAtStart());

    ASSERT_TRUE(pass(Scan::U));
    EXPECT_EQ(skin(), skinAtStart());
    EXPECT_EQ(state->loop.keyLatch, 1);

    // U still held: a new stroke is committed and not undone by the repeats.
    pointer(2, 2, 1);
    pass(Scan::U);
    pointer(8, 2, 1);
    pass(Scan::U);
    pointer(8, 2, 0);
    pass(Scan::U);
    pass(Scan::U);
    EXPECT_EQ(skin(), painted);

    // F2 pressed before U came up latches U out as well.
    pass(Scan::U | Release);
    pass(Scan::F2);
    pass(Scan::U);
    EXPECT_EQ(skin(), painted);

    pass(Scan::U | Release);
    pass(Scan::U);
    EXPECT_EQ(skin(), skinAtStart());
}

// ---- The rotation and zoom keys.

enum class Field { Angle0, Angle1, Depth };

struct WrapCase {
    std::uint8_t key;
    Field field;
    std::int16_t start;
    int passes;
    std::int16_t expected;
};

std::int16_t& fieldOf(ViewState& view, Field field) {
    switch (field) {
    case Field::Angle0:
        return view.angles[0];
    case Field::Angle1:
        return view.angles[1];
    case Field::Depth:
        break;
    }
    return view.depth;
}

TEST_F(InteractionLoop, HeldKeysTurnAndZoomOncePerPassWithTheirWrapRules) {
    const WrapCase cases[] = {
        {Scan::Up, Field::Angle0, 360, 45, 0},         // reaches 0 exactly
        {Scan::Up, Field::Angle0, 360, 46, 1432},      // below 0: + 1440
        {Scan::Down, Field::Angle0, 1432, 1, 1440},    // 1440 is kept, not made 0
        {Scan::Down, Field::Angle0, 1432, 2, 8},       // above 1440: - 1440
        {Scan::Right, Field::Angle1, 1436, 1, 4},      //
        {Scan::Left, Field::Angle1, 4, 1, 1436},       //
        {Scan::Left, Field::Angle0, 360, 3, 360},      // Left leaves the other angle alone
        {Scan::Minus, Field::Depth, 1000, 62, 8},      //
        {Scan::Minus, Field::Depth, 1000, 70, 8},      // below 16 it stays
        {Scan::Minus, Field::Depth, 16, 1, 0},         // 16 is still lowered
        {Scan::Equals, Field::Depth, 1000, 3, 1048},   //
        {Scan::Equals, Field::Depth, 32750, 1, 32766}, //
        {Scan::Equals, Field::Depth, 32750, 2, 32767}, // stops at the top of 16 bits
        {Scan::Equals, Field::Depth, 32767, 50, 32767},
        {Scan::Up | Release, Field::Angle0, 360, 5, 360}, // a release code turns nothing
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + " from " + std::to_string(c.start) + " for " +
                     std::to_string(c.passes));
        state->pipeline.view = ViewState{};
        fieldOf(state->pipeline.view, c.field) = c.start;
        ASSERT_TRUE(passes(c.key, c.passes));
        EXPECT_EQ(fieldOf(state->pipeline.view, c.field), c.expected);
    }
}

// ---- The right-button spin.

struct SpinCase {
    std::int16_t x, y;
    std::uint16_t buttons;
    int passes;
    std::int16_t angle0, angle1; // from 360 and 360
};

TEST_F(InteractionLoop, TheRightButtonAloneSpinsByHalfTheOffsetFromTheCentre) {
    const SpinCase cases[] = {
        {160, 100, 2, 1, 360, 360},  {161, 101, 2, 1, 360, 360}, // halves of 0 and 1 are 0
        {160, 101, 2, 1, 360, 360},  {161, 100, 2, 1, 360, 360}, //
        {159, 100, 2, 1, 359, 360},                              // -1 halves to -1
        {159, 100, 2, 5, 355, 360},                              // and goes on at rest
        {319, 100, 2, 1, 439, 360},                              // 159 halves to 79
        {160, 199, 2, 1, 360, 409},                              // 99 halves to 49
        {0, 0, 2, 1, 280, 310},                                  // -160 and -100
        {0, 100, 2, 5, 1400, 360},                               // below 0: + 1440
        {319, 100, 2, 20, 500, 360},                             // above 1440: - 1440
        {319, 199, 3, 4, 360, 360},                              // both buttons: no spin
        {319, 199, 1, 4, 360, 360},                              // the left button paints
        {319, 199, 0, 4, 360, 360},
    };
    for (const SpinCase& c : cases) {
        SCOPED_TRACE("pointer " + std::to_string(c.x) + "," + std::to_string(c.y) + " buttons " +
                     std::to_string(c.buttons));
        state->pipeline.view = ViewState{};
        pointer(c.x, c.y, c.buttons);
        ASSERT_TRUE(passes(0, c.passes));
        EXPECT_EQ(view().angles[0], c.angle0);
        EXPECT_EQ(view().angles[1], c.angle1);
        pointer(160, 100, 0);
        pass(0);
    }
}

// ---- The save question.

TEST_F(InteractionLoop, SThenNWritesNothingAndTheQuestionShowsInThatPassOnly) {
    ASSERT_TRUE(pass(0));
    const Frame before = presented.back();
    answerWith({Scan::N});
    presented.clear();

    ASSERT_TRUE(pass(Scan::S));
    ASSERT_EQ(presented.size(), 2u); // the question, then the end of the pass
    // The question is drawn before the colour bar and the cursor.
    EXPECT_EQ(presented[0], withQuestion(presented[0]));
    EXPECT_NE(presented[0], presented[1]);
    EXPECT_EQ(presented[1], withQuestion(before));

    ASSERT_TRUE(pass(Scan::N));
    EXPECT_EQ(presented.back(), before);
    EXPECT_EQ(fileNow(), fileAtStart);
    EXPECT_EQ(platform->consoleOutput.find("Saved"), std::string::npos);
}

TEST_F(InteractionLoop, SThenYSavesThePaintedSkin) {
    paintAStroke();
    EXPECT_TRUE(platform->unsavedShown);
    answerWith({Scan::Y});
    ASSERT_TRUE(pass(Scan::S));

    const ModelImage& image = state->model.image;
    const std::vector<std::uint8_t> written = fileNow();
    EXPECT_EQ(written, std::vector<std::uint8_t>(image.bytes, image.bytes + image.modelFileSize));
    EXPECT_NE(written, fileAtStart);
    EXPECT_TRUE(platform->consoleOutput.ends_with("Saved " + path + "\n"));
    EXPECT_FALSE(platform->unsavedShown);
    EXPECT_TRUE(platform->lastSaveSaved);
    EXPECT_STREQ(platform->lastSaveReason, "");

    // An undo is a change again.
    pass(Scan::U);
    EXPECT_TRUE(platform->unsavedShown);
}

TEST_F(InteractionLoop, AFailedSaveIsReportedAndTheLoopGoesOn) {
    paintAStroke();
    platform->replaceOverride = [](const char*, const std::uint8_t*, std::size_t) { return false; };
    answerWith({Scan::Y});
    EXPECT_TRUE(pass(Scan::S));
    EXPECT_TRUE(platform->consoleOutput.ends_with("Error saving file. " + path + "\n"));
    EXPECT_TRUE(platform->unsavedShown);
    EXPECT_FALSE(platform->lastSaveSaved);
    EXPECT_STREQ(platform->lastSaveReason, platform->fileProblem());
    EXPECT_TRUE(pass(0));
}

TEST_F(InteractionLoop, WhileTheQuestionWaitsOnlyYAndNAnswer) {
    const std::vector<std::uint8_t> ignored = {
        Scan::Escape,      Scan::U,  Scan::F2,     Scan::F1,
        Scan::S,           Scan::Up, Scan::Equals, Scan::Escape | Release,
        Scan::S | Release, 0};
    std::vector<std::uint8_t> bytes = ignored;
    bytes.push_back(Scan::N);
    answerWith(bytes);
    const ViewState viewBefore = view();
    const long readsBefore = platform->mouseReads;
    presented.clear();

    // The pointer moves meanwhile, but the question does not poll it.
    auto feed = platform->onWait;
    platform->onWait = [feed](TestPlatform& p) {
        p.mouse = {2, 0, 0};
        feed(p);
    };
    ASSERT_TRUE(pass(Scan::S));

    EXPECT_EQ(presented.size(), 2u);
    EXPECT_EQ(platform->mouseReads, readsBefore + 1);
    EXPECT_EQ(state->mouse.buttons, 0);
    EXPECT_EQ(state->loop.wireframeMode, -1);
    EXPECT_EQ(state->loop.helpVisible, -1);
    EXPECT_EQ(view().angles[0], viewBefore.angles[0]);
    EXPECT_EQ(view().depth, viewBefore.depth);
    EXPECT_EQ(fileNow(), fileAtStart);
}

// ---- Closing the window, and the system's requests to end.

// What happens while the question waits, one at each wait: a key byte, or
constexpr int CloseAgain = -1; // another close request
constexpr int EndNow = -2;     // a request to end (a signal)

struct CloseCase {
    const char* what;
    bool painted;     // a stroke first: the mark is on
    std::uint8_t key; // the byte in the pass of the close
    bool saveFails;
    std::vector<int> waits; // what each wait brings
    bool staysOpen;
    bool fileSaved;
    std::size_t frames; // presented, each showing the question
};

TEST_F(InteractionLoop, ClosingAsksToSaveOnlyWhileTheMarkIsOn) {
    const CloseCase cases[] = {
        {"nothing unsaved: ends at once", false, 0, false, {}, false, false, 0},
        {"Y saves, then ends", true, 0, false, {Scan::Y}, false, true, 1},
        {"N ends unsaved", true, 0, false, {Scan::N}, false, false, 1},
        {"a second close ends unsaved", true, 0, false, {CloseAgain}, false, false, 1},
        {"Escape does not answer", true, 0, false, {Scan::Escape, Scan::N}, false, false, 1},
        {"a failed save keeps it open", true, 0, true, {Scan::Y}, true, false, 2},
        {"a request to end ends unsaved", true, 0, false, {EndNow}, false, false, 1},
        {"a close while S asks asks again",
         true,
         Scan::S,
         false,
         {CloseAgain, Scan::Y},
         false,
         true,
         2},
        {"a close while S asks, nothing unsaved",
         false,
         Scan::S,
         false,
         {CloseAgain},
         false,
         false,
         1},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        state = std::make_unique<ProgramState>();
        platform = std::make_unique<TestPlatform>();
        SetUp();
        if (c.painted) {
            paintAStroke();
        }
        if (c.saveFails) {
            platform->replaceOverride = [](const char*, const std::uint8_t*, std::size_t) {
                return false;
            };
        }
        platform->onWait = [waits = c.waits, next = std::size_t{0}](TestPlatform& p) mutable {
            ASSERT_LT(next, waits.size()) << "the question waited for more";
            const int what = waits[next++];
            if (what == CloseAgain) {
                ++p.closeRequests;
            } else if (what == EndNow) {
                p.ended = true;
            } else {
                p.scanCode = static_cast<std::uint8_t>(what);
            }
        };
        presented.clear();
        platform->closeRequests = c.key == Scan::S ? 0 : 1;
        EXPECT_EQ(pass(c.key), c.staysOpen);

        EXPECT_EQ(presented.size(), c.frames);
        for (const Frame& frame : presented) {
            EXPECT_EQ(frame, withQuestion(frame));
        }
        EXPECT_EQ(fileNow() != fileAtStart, c.fileSaved);
        if (c.fileSaved) {
            EXPECT_TRUE(platform->consoleOutput.ends_with("Saved " + path + "\n"));
        }
        if (c.saveFails) {
            EXPECT_TRUE(platform->consoleOutput.ends_with("Error saving file. " + path + "\n"));
            EXPECT_TRUE(platform->unsavedShown);
            EXPECT_TRUE(pass(0)) << "the program goes on after a failed save";
        }
    }
}

TEST_F(InteractionLoop, ARequestToEndEndsAtOnceWithoutAsking) {
    paintAStroke();
    platform->onWait = [](TestPlatform&) { FAIL() << "a question was asked"; };
    const long framesBefore = platform->framesPresented;
    platform->ended = true;
    platform->closeRequests = 1;
    EXPECT_FALSE(pass(0));
    EXPECT_EQ(platform->framesPresented, framesBefore);
    EXPECT_EQ(fileNow(), fileAtStart);
}

// ---- Escape.

TEST_F(InteractionLoop, EscapeEndsAtOnceWithoutAskingOrPresenting) {
    paintAStroke();
    ASSERT_NE(skin(), skinAtStart());
    const long framesBefore = platform->framesPresented;
    platform->onWait = [](TestPlatform&) { FAIL() << "a question was asked"; };

    EXPECT_FALSE(pass(Scan::Escape));
    EXPECT_EQ(platform->framesPresented, framesBefore);
    EXPECT_EQ(fileNow(), fileAtStart);
    EXPECT_EQ(platform->consoleOutput.find("Save"), std::string::npos);
}

TEST_F(InteractionLoop, AStrokeHeldWhenEscapeArrivesIsNeverCommitted) {
    pointer(2, 2, 1);
    pass(0);
    pointer(8, 2, 1);
    pass(0);
    platform->scanCode = Scan::Escape;
    runInteractionLoop(*state, *platform);
    EXPECT_EQ(skin(), skinAtStart());
    EXPECT_FALSE(platform->keyboardInstalled);
    EXPECT_EQ(fileNow(), fileAtStart);
}

} // namespace
} // namespace tervok
