// plotPixel's and drawLine's per-pixel clip and the pixels drawLine chooses.

#include "view/lines.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "view/line_walk.h"
#include "tests/view/view_fixtures.h"

namespace tervok {
namespace {

using testing::GuardedFrame;
using testing::PixelSet;

// Draws single lines and points into guarded frames and compares the inked pixels with an expected
// set. Most tests go through drawn(), which fills a LineState, calls drawLine, checks the guards
// around the frame and collects the pixels with inked(). The expected sets are written by hand or
// come from span() or closedFormLine(). A set keeps neither order nor repeats, so these tests fix
// which pixels are drawn, not when or how often.
constexpr std::uint8_t Ink = 77;

PixelSet inked(const GuardedFrame& frame) {
    return testing::pixelsOf(frame, Ink);
}

PixelSet drawn(int x0, int y0, int x1, int y1) {
    GuardedFrame frame;
    LineState line;
    line.lineColour = Ink;
    line.lineX0 = x0;
    line.lineY0 = y0;
    line.lineX1 = x1;
    line.lineY1 = y1;
    drawLine(line, frame.pixels());
    EXPECT_TRUE(frame.guardsIntact());
    return inked(frame);
}

// Both ends are included and may come in either order, so a caller must itself leave out the end
// pixel that drawLine skips.
PixelSet span(int x0, int x1, int y) {
    PixelSet set;
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
        set.insert({x, y});
    return set;
}

TEST(DrawLine, AndPlotPixelClipEachPixelToTheFrame) {
    // Some points would land inside the frame if only y * 320 + x were checked: (-320, 1) gives 0,
    // the pixel (0, 0), and (640, 1) gives 960, the pixel (0, 3).
    const struct {
        int x, y;
        bool set;
    } cases[] = {{0, 0, true},     {319, 199, true}, {319, 0, true},    {0, 199, true},
                 {-1, 5, false},   {320, 0, false},  {5, -1, false},    {0, 200, false},
                 {-320, 1, false}, {640, 1, false},  {1, -64000, false}};
    // A line one pixel long sets its start alone; drawn() checks the guards.
    for (const auto& c : cases) {
        // The line from (-1, 5) ends at (0, 5), inside the frame, yet sets nothing, because a
        // horizontal line leaves out its end.
        const PixelSet expected = c.set ? PixelSet{{c.x, c.y}} : PixelSet{};
        EXPECT_EQ(drawn(c.x, c.y, c.x + 1, c.y), expected) << "(" << c.x << ", " << c.y << ")";
        GuardedFrame frame;
        plotPixel(frame.pixels(), c.x, c.y, Ink);
        EXPECT_TRUE(frame.guardsIntact());
        EXPECT_EQ(inked(frame), expected) << "plotPixel (" << c.x << ", " << c.y << ")";
    }
}

TEST(DrawLine, WorkedPixelLists) {
    // Horizontal lines leave out their end and sloped ones include it. The same slope drawn back
    // may differ: (0, 0) to (6, 3) takes (5, 3), the way back (5, 2), as each goes diagonally on a
    // tie from its own start.
    const struct {
        int x0, y0, x1, y1;
        PixelSet pixels;
    } cases[] = {
        {10, 10, 10, 10, {}},
        {10, 10, 20, 10, span(10, 19, 10)},
        {20, 10, 10, 10, span(11, 20, 10)},
        {0, 0, 5, 5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {0, 0, 6, 3, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}}},
        {6, 3, 0, 0, {{6, 3}, {5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {0, 0, 3, 6, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}}},
        {1, 1, 2, 1, {{1, 1}}},
        {1, 1, 2, 2, {{1, 1}, {2, 2}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawn(c.x0, c.y0, c.x1, c.y1), c.pixels)
            << "(" << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1 << ")";
    }
}

TEST(DrawLine, VerticalLinesStopOneShortInBothDirections) {
    PixelSet down, up;
    for (int y = 10; y <= 19; ++y)
        down.insert({10, y});
    for (int y = 11; y <= 20; ++y)
        up.insert({10, y});
    EXPECT_EQ(drawn(10, 10, 10, 20), down);
    EXPECT_EQ(drawn(10, 20, 10, 10), up);
}

// The pixels a sloped line should cover, worked out in closed form: after k
// steps along the longer axis the shorter one has moved
// floor((2k·short + long) / (2·long)), ties going diagonally.
PixelSet closedFormLine(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
    PixelSet set;
    const int longer = std::max(dx, dy), shorter = std::min(dx, dy);
    for (int k = 0; k <= longer; ++k) {
        // Integer division does the floor, as no term is negative. For (0, 0) to (6, 3), k = 2
        // gives (12 + 6) / 12 = 1 and k = 3 gives 24 / 12 = 2. Equal ends would divide by zero.
        const int moved = (2 * k * shorter + longer) / (2 * longer);
        const int x = x0 + sx * (dx > dy ? k : moved);
        const int y = y0 + sy * (dx > dy ? moved : k);
        if (x >= 0 && x < 320 && y >= 0 && y < 200)
            set.insert({x, y});
    }
    return set;
}

TEST(DrawLine, SlopedLinesInEveryOctantCoverBothEnds) {
    for (int dx = -9; dx <= 9; ++dx) {
        for (int dy = -9; dy <= 9; ++dy) {
            // The closed form counts both ends, while horizontal and vertical lines stop one
            // short.
            if (dx == 0 || dy == 0)
                continue;
            const PixelSet pixels = drawn(100, 100, 100 + dx, 100 + dy);
            ASSERT_EQ(pixels, closedFormLine(100, 100, 100 + dx, 100 + dy)) << dx << ", " << dy;
            // One pixel for each step and one for the start: (9, -4) gives 10. None is clipped
            // this far inside the frame.
            ASSERT_EQ(pixels.size(), std::size_t(std::max(std::abs(dx), std::abs(dy)) + 1));
        }
    }
}

TEST(DrawLine, LongClippedLineSetsOnlyItsPixelsInsideTheFrame) {
    // Both ends lie outside. The first pixel inside is (5, 0) at step 15, the last (313, 199) at
    // step 323.
    const PixelSet pixels = drawn(-10, -10, 330, 210);
    EXPECT_EQ(pixels, closedFormLine(-10, -10, 330, 210));
    // Two empty sets would also be equal, so this makes sure that something was drawn.
    EXPECT_FALSE(pixels.empty());
}

TEST(DrawStrokeLine, CopiesTheStrokeIntoTheLineAndDrawsIt) {
    GuardedFrame frame;
    LineState line;
    // The stroke carries only the ends, so the colour has to be in the line state beforehand.
    line.lineColour = Ink;
    drawStrokeLine(line, frame.pixels(), StrokeLine{6, 3, 0, 0});
    EXPECT_EQ(line.lineX0, 6);
    EXPECT_EQ(line.lineY0, 3);
    EXPECT_EQ(line.lineX1, 0);
    EXPECT_EQ(line.lineY1, 0);
    EXPECT_EQ(inked(frame), drawn(6, 3, 0, 0));
}

} // namespace
} // namespace tervok
