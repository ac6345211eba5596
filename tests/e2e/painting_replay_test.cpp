// Painting as a user meets it, frame for frame: the real program on the
// bundled sample (a 128×64 skin), driven by replay scripts. Where a frame
// alone cannot tell, the skin and the selected colour of that moment are read.
//
// The expected frames come from twin runs of the same script: one without the
// left button (the frame before any line is drawn into it), and one started
// on a copy of the model whose skin already holds the strokes (the frame that
// shows the painted skin). The strokes here lie clear of the model.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/scripted_run.h"
#include "tests/e2e/stroke_expectations.h"

namespace tervok {
namespace {

using testing::Bytes;
using testing::frameDifference;
using testing::pointerAt;
using testing::ScriptedRun;
using testing::Stroke;
using testing::withLine;

constexpr std::uint8_t White = 254;

// The pointer in one pass: where it is and the buttons word.
struct PointerPass {
    int x, y, buttons;
};

std::string scriptOf(const std::vector<PointerPass>& passes) {
    std::string script;
    for (const PointerPass& p : passes) {
        script += "mouse " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                  std::to_string(p.buttons) + "\npass\n";
    }
    return script;
}

// The same pointer moves with the left button never down.
std::string scriptWithoutLeftButton(std::vector<PointerPass> passes) {
    for (PointerPass& p : passes) {
        if (p.buttons == 1) {
            p.buttons = 0;
        }
    }
    return scriptOf(passes);
}

class PaintingSession : public ::testing::Test {
  protected:
    Bytes model = testing::sampleModel();

    void SetUp() override { ASSERT_FALSE(model.empty()); }

    ScriptedRun run(const std::string& script) {
        ScriptedRun result = testing::runScript(model, script);
        EXPECT_EQ(result.status, 0) << result.console;
        return result;
    }
    // The same script on a copy of the model whose skin already holds the strokes.
    ScriptedRun runPainted(const std::string& script, const std::vector<Stroke>& strokes) {
        ScriptedRun result = testing::runScript(testing::paintedFile(model, strokes), script);
        EXPECT_EQ(result.status, 0) << result.console;
        return result;
    }
    Bytes painted(const std::vector<Stroke>& strokes) const {
        return testing::paintedSkin(testing::firstSkinOf(model), testing::skinWidthOf(model),
                                    testing::skinHeightOf(model), strokes);
    }
};

// Pixels outside the skin's rectangle in which two frames differ: where the
// model shows a difference of the skin.
long differencesOutsideTheSkin(const Bytes& a, const Bytes& b, int width, int height) {
    long count = 0;
    for (int i = 0; i < FrameBytes; ++i) {
        const bool inSkin = i % ScreenWidth < width && i / ScreenWidth < height;
        count += !inSkin && a[i] != b[i] ? 1 : 0;
    }
    return count;
}

TEST_F(PaintingSession, ADragShowsTheRubberBandAndTheReleaseCommitsTheLastHeldLine) {
    const std::vector<PointerPass> passes = {
        {10, 10, 1}, {30, 20, 1}, {60, 40, 1}, // held: the start is fixed in the first
        {90, 50, 0},                           // released somewhere else
        {90, 50, 0},
    };
    const ScriptedRun session = run(scriptOf(passes));
    const ScriptedRun plain = run(scriptWithoutLeftButton(passes));
    ASSERT_EQ(session.presented.size(), passes.size());
    ASSERT_EQ(plain.presented.size(), passes.size());

    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("held pass " + std::to_string(k));
        const Stroke band = {10, 10, passes[k].x, passes[k].y, White};
        EXPECT_EQ(session.presented[k].skin, session.skinAtStart());
        // The band over the skin as loaded; the model too shows the skin as loaded.
        EXPECT_EQ(frameDifference(session.presented[k].frame,
                                  withLine(plain.presented[k].frame, band, session.model(),
                                           pointerAt(passes[k].x, passes[k].y))),
                  "");
    }

    const Stroke committed = {10, 10, 60, 40, White};
    const Bytes expected = painted({committed});
    ASSERT_NE(expected, painted({{10, 10, 90, 50, White}}));
    EXPECT_EQ(session.presented[3].skin, expected);
    EXPECT_EQ(session.presented[4].skin, expected);

    // In the pass of the release the model is already textured from the new
    // skin; from the next pass on the skin view shows it without any line drawn.
    const ScriptedRun baked = runPainted(scriptWithoutLeftButton(passes), {committed});
    EXPECT_EQ(
        frameDifference(session.presented[3].frame, withLine(baked.presented[3].frame, committed,
                                                             session.model(), pointerAt(90, 50))),
        "");
    EXPECT_EQ(frameDifference(session.presented[4].frame, baked.presented[4].frame), "");
    // The stroke shows on the model, so the comparisons above could tell.
    EXPECT_GT(differencesOutsideTheSkin(baked.presented[3].frame, plain.presented[3].frame,
                                        session.skinWidth(), session.skinHeight()),
              0);
}

// The undo snapshot, seen through what U gives back.
struct UndoCase {
    const char* what;
    std::string script;
    int from;                    // from this presented pass to the end...
    std::vector<Stroke> strokes; // ...the skin holds exactly these strokes
};

const std::string FirstStroke = "mouse 10 10 1\npass\nmouse 60 40 1\npass\nmouse 60 40 0\npass\n";
const Stroke First = {10, 10, 60, 40, White};
const std::string Undo = "key 22\npass\n";

TEST_F(PaintingSession, OneLevelOfUndoWhoseSnapshotEveryReleaseReplaces) {
    const UndoCase cases[] = {
        {"undo after a stroke gives back the skin as loaded", FirstStroke + Undo, 3, {}},
        {"undo before any stroke leaves the skin as loaded", Undo, 0, {}},
        {"a click without moving changes no pixel but replaces the snapshot",
         FirstStroke + "mouse 100 20 1\npass\nmouse 100 20 0\npass\n" + Undo,
         3,
         {First}},
        {"after a colour pick the stroke before it cannot be undone",
         FirstStroke + "mouse 100 193 1\npass\nmouse 100 193 0\npass\n" + Undo,
         3,
         {First}},
        {"undo twice gives what undo once gives",
         FirstStroke + "mouse 20 50 1\npass\nmouse 110 5 1\npass\nmouse 110 5 0\npass\n" + Undo +
             "key 0x96\npass\n" + Undo,
         6,
         {First}},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ScriptedRun session = run(c.script);
        ASSERT_GT(static_cast<int>(session.presented.size()), c.from);
        const Bytes expected = painted(c.strokes);
        for (std::size_t k = c.from; k < session.presented.size(); ++k) {
            EXPECT_EQ(session.presented[k].skin, expected) << "pass " << k;
        }
    }
}

TEST_F(PaintingSession, DraggingOverTheBarPicksInEveryPassAndTheLastPickPaints) {
    // '=' held first takes the model from depth 1000 to 5000, small about the
    // middle of the screen, so that the bands below run clear of it.
    const std::string farAway = "key 13\npass 250\nkey 0x8d\npass\n";
    constexpr std::size_t DragStart = 251; // the first pass of the drag
    struct Pick {
        PointerPass pointer;
        std::uint8_t selected; // after the pass's poll
    };
    const Pick picks[] = {
        {{20, 20, 1}, White}, // the stroke starts over the skin
        {{30, 193, 1}, 30},   {{40, 191, 1}, 40},
        {{50, 199, 1}, 50},   {{60, 190, 1}, 50}, // above the strip
        {{255, 195, 1}, 255},                     // one column past the bar still picks
        {{256, 195, 1}, 255}, {{70, 30, 1}, 255}, // back over the skin
        {{70, 30, 0}, 255},                       // released: the line is committed
        {{70, 30, 0}, 255},
    };
    std::vector<PointerPass> passes;
    for (const Pick& p : picks) {
        passes.push_back(p.pointer);
    }
    const ScriptedRun session = run(farAway + scriptOf(passes));
    const ScriptedRun plain = run(farAway + scriptWithoutLeftButton(passes));
    ASSERT_EQ(session.presented.size(), DragStart + passes.size());
    ASSERT_EQ(plain.presented.size(), DragStart + passes.size());

    for (std::size_t k = 0; k + 2 < passes.size(); ++k) {
        SCOPED_TRACE("held pass " + std::to_string(k));
        const Pick& p = picks[k];
        const testing::PresentedFrame& presented = session.presented[DragStart + k];
        EXPECT_EQ(presented.selectedColour, p.selected);
        EXPECT_EQ(presented.skin, session.skinAtStart());
        // The band in this pass's colour, the swatch already showing it.
        const Stroke band = {20, 20, p.pointer.x, p.pointer.y, p.selected};
        const Bytes expected =
            testing::withSwatch(withLine(plain.presented[DragStart + k].frame, band,
                                         session.model(), pointerAt(p.pointer.x, p.pointer.y)),
                                p.selected);
        EXPECT_EQ(frameDifference(presented.frame, expected), "");
    }

    const Stroke committed = {20, 20, 70, 30, 255};
    EXPECT_EQ(session.presented[DragStart + 8].skin, painted({committed}));
    const ScriptedRun baked = runPainted(farAway + scriptWithoutLeftButton(passes), {committed});
    EXPECT_EQ(frameDifference(session.presented[DragStart + 9].frame,
                              testing::withSwatch(baked.presented[DragStart + 9].frame, 255)),
              "");
}

TEST_F(PaintingSession, TheRightButtonOrBothEndAHeldStrokeInThatPass) {
    for (const int buttons : {2, 3}) {
        SCOPED_TRACE("buttons " + std::to_string(buttons));
        const std::vector<PointerPass> passes = {
            {10, 10, 1}, {60, 40, 1}, {90, 45, buttons},
            {90, 45, 0}, {30, 30, 1}, {50, 30, 1}, // a new stroke, from its own start
        };
        const ScriptedRun session = run(scriptOf(passes));
        ASSERT_EQ(session.presented.size(), passes.size());
        EXPECT_EQ(session.presented[1].skin, session.skinAtStart());
        EXPECT_EQ(session.presented[1].strokeActive, 1);

        const Stroke ended = {10, 10, 60, 40, White};
        EXPECT_EQ(session.presented[2].strokeActive, 0);
        EXPECT_EQ(session.presented[2].skin, painted({ended}));

        const ScriptedRun baked = runPainted(scriptWithoutLeftButton(passes), {ended});
        EXPECT_EQ(frameDifference(session.presented[2].frame,
                                  withLine(baked.presented[2].frame, ended, session.model(),
                                           pointerAt(90, 45))),
                  "");
        EXPECT_EQ(frameDifference(session.presented[3].frame, baked.presented[3].frame), "");
        EXPECT_EQ(frameDifference(session.presented[5].frame,
                                  withLine(baked.presented[5].frame, {30, 30, 50, 30, White},
                                           session.model(), pointerAt(50, 30))),
                  "");
        EXPECT_EQ(session.presented[5].skin, painted({ended}));
    }
}

// The cursor sprites, '#' drawn in colour 15, '.' leaving the frame alone.
const char* const Crosshair[9] = {"....#....", "....#....", "....#....", ".........", "###...###",
                                  ".........", "....#....", "....#....", "....#...."};
const char* const Arrow[9] = {"#........", "##.......", "###......", "####.....", "#####....",
                              "######...", "#######..", "...##....", "....##..."};

bool insideSprite(int x, int y, int left, int top) {
    return x >= left && x < left + 9 && y >= top && y < top + 9;
}

char spritePixel(int x, int y, int left, int top) {
    const char* const* sprite = top <= 184 ? Crosshair : Arrow;
    return sprite[y - top][x - left];
}

TEST_F(PaintingSession, TheCursorSwitchesAtRow185AndShowsOnlyInsideTheFrame) {
    // A second pointer position, far from the first, for the frame to compare with.
    constexpr int OtherX = 200, OtherY = 140;
    const PointerPass pointers[] = {
        {290, 184, 0}, // crosshair
        {290, 185, 0}, // arrow
        {290, 199, 0}, // arrow, its rows below row 199 unseen
        {315, 100, 0}, // crosshair, its columns past 319 unseen
    };
    const ScriptedRun elsewhere = run(scriptOf({{OtherX, OtherY, 0}}));
    ASSERT_EQ(elsewhere.presented.size(), 1u);
    for (const PointerPass& p : pointers) {
        SCOPED_TRACE("pointer at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        const ScriptedRun session = run(scriptOf({p, {OtherX, OtherY, 0}}));
        ASSERT_EQ(session.presented.size(), 2u);
        const Bytes& here = session.presented[0].frame;
        const Bytes& there = session.presented[1].frame;
        // Nothing the cursor left below the frame reaches a later one.
        EXPECT_EQ(frameDifference(there, elsewhere.presented[0].frame), "");

        long mismatches = 0;
        for (int i = 0; i < FrameBytes; ++i) {
            const int x = i % ScreenWidth, y = i / ScreenWidth;
            std::uint8_t expected = there[i];
            if (insideSprite(x, y, OtherX, OtherY)) {
                expected = here[i]; // under the other cursor: seen in `here` only
            } else if (insideSprite(x, y, p.x, p.y) && spritePixel(x, y, p.x, p.y) == '#') {
                expected = 15;
            }
            if (here[i] != expected && mismatches++ < 5) {
                ADD_FAILURE() << "(" << x << ", " << y << ") is " << int{here[i]} << ", not "
                              << int{expected};
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

} // namespace
} // namespace tervok
