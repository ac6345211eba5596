// The line walks against drawLine's plain reading: every pixel and the pen,
// for lines inside the frame, across its edges and far outside it, and the
// walk of an edge both ways against the two lines drawn one after the other.

#include "view/line_walk.h"

#include <random>

#include <gtest/gtest.h>

#include "plain_lines.h"
#include "view_fixtures.h"

namespace tervok {
namespace {

using testing::GuardedFrame;

constexpr std::uint8_t Ink = 250;

struct Line {
    std::int32_t x0, y0, x1, y1;
};

// End points mostly inside the frame, where the walks take their short cuts;
// some just past its edges and some far beyond them, as the transform gives
// for vertices near or behind the eye.
class RandomLines {
  public:
    Line next() { return {coordinate(319), coordinate(199), coordinate(319), coordinate(199)}; }
    // A short line, the kind a distant model is made of.
    Line nextShort() {
        const std::int32_t x = pick(0, 319), y = pick(0, 199);
        return {x, y, x + pick(-3, 3), y + pick(-3, 3)};
    }

  private:
    std::int32_t pick(std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(random_);
    }
    std::int32_t coordinate(std::int32_t last) {
        switch (pick(0, 9)) {
        case 0:
            return pick(-40, last + 40);
        case 1:
            return pick(-32768, 32767);
        default:
            return pick(0, last);
        }
    }
    std::mt19937 random_{777};
};

TEST(WalkLine, SetsThePixelsAndLeavesThePenAsThePlainReading) {
    RandomLines lines;
    GuardedFrame walked, plain;
    for (int n = 0; n < 20000; ++n) {
        const Line l = n % 2 == 0 ? lines.next() : lines.nextShort();
        const LinePen pen = walkLine(walked.pixels(), Ink, l.x0, l.y0, l.x1, l.y1);
        const testing::plain::PlainPen expected =
            testing::plain::drawLine(plain.pixels(), Ink, l.x0, l.y0, l.x1, l.y1);
        ASSERT_EQ(pen.x, expected.x) << n;
        ASSERT_EQ(pen.y, expected.y) << n;
        // A few lines at a time, so that a stray pixel shows before others cover it.
        if (n % 16 == 0) {
            ASSERT_EQ(walked.bytes(), plain.bytes()) << "by line " << n;
            walked = GuardedFrame();
            plain = GuardedFrame();
        }
    }
    EXPECT_TRUE(walked.guardsIntact());
}

TEST(WalkBothWays, SetsThePixelsOfTheLineAndOfTheLineBack) {
    RandomLines lines;
    GuardedFrame walked, plain;
    for (int n = 0; n < 12000; ++n) {
        const Line l = n % 2 == 0 ? lines.next() : lines.nextShort();
        walkBothWays(walked.pixels(), Ink, l.x0, l.y0, l.x1, l.y1);
        testing::plain::drawLine(plain.pixels(), Ink, l.x0, l.y0, l.x1, l.y1);
        testing::plain::drawLine(plain.pixels(), Ink, l.x1, l.y1, l.x0, l.y0);
        if (n % 4 == 0) {
            ASSERT_EQ(walked.bytes(), plain.bytes()) << "by line " << n;
            walked = GuardedFrame();
            plain = GuardedFrame();
        }
    }
    EXPECT_TRUE(walked.guardsIntact());
}

// The directions differ where the error term is exactly 0, and in the end
// pixel a horizontal or vertical line leaves out: worked cases, each with the
// number of pixels that only the way back sets.
TEST(WalkBothWays, TakesBothPixelsWhereTheDirectionsPart) {
    const struct {
        Line line;
        int backOnly;
    } cases[] = {
        // Ties at the first and third steps: forward (1, 1) and (3, 2), back
        // (3, 1) and (1, 0).
        {{0, 0, 4, 2}, 2},     {{10, 10, 10, 20}, 1}, // vertical: each way leaves out its own end
        {{30, 5, 20, 5}, 1},                          // horizontal, leftwards
        {{50, 50, 51, 51}, 0}, // one diagonal step covers both ends either way
        {{60, 60, 61, 60}, 1}, // one step across
        {{70, 70, 70, 70}, 0}, // no step: nothing at all
    };
    for (const auto& c : cases) {
        const Line& l = c.line;
        GuardedFrame walked, plain, oneWay;
        walkBothWays(walked.pixels(), Ink, l.x0, l.y0, l.x1, l.y1);
        testing::plain::drawLine(plain.pixels(), Ink, l.x0, l.y0, l.x1, l.y1);
        testing::plain::drawLine(plain.pixels(), Ink, l.x1, l.y1, l.x0, l.y0);
        testing::plain::drawLine(oneWay.pixels(), Ink, l.x0, l.y0, l.x1, l.y1);
        EXPECT_EQ(walked.bytes(), plain.bytes()) << l.x0 << ", " << l.y0;
        EXPECT_EQ(plain.countOther(0) - oneWay.countOther(0), c.backOnly) << l.x0 << ", " << l.y0;
    }
}

} // namespace
} // namespace tervok
