// The line walks against drawLine's plain reading: the pixels they set, in
// order, for lines inside the frame, across its edges and
// corners and from anywhere in the 16-bit range, in both directions; and the
// walk of an edge both ways against the two lines drawn one after the other.

#include "view/line_walk.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "model/records.h"
#include "tests/view/plain_lines.h"
#include "tests/view/real_models.h"
#include "tests/view/view_fixtures.h"

namespace tervok {
namespace {

using testing::GuardedFrame;
using testing::plain::Pixel;
using Pixels = std::vector<Pixel>;

struct Line {
    std::int32_t x0, y0, x1, y1;
    Line reversed() const { return {x1, y1, x0, y0}; }
};

std::ostream& operator<<(std::ostream& out, const Line& l) {
    return out << "(" << l.x0 << ", " << l.y0 << ") to (" << l.x1 << ", " << l.y1 << ")";
}

// Writes down each pixel a walk sets, in order; a pixel outside the frame
// shows as (-1, -1).
class RecordingInk {
  public:
    RecordingInk(const std::uint8_t* frame, Pixels& set) : frame_(frame), set_(&set) {}
    void operator()(std::uint8_t* at) const {
        const long i = at - frame_;
        set_->push_back(i >= 0 && i < 64000 ? Pixel{static_cast<std::int32_t>(i % 320),
                                                    static_cast<std::int32_t>(i / 320)}
                                            : Pixel{-1, -1});
    }
    void onlyIf(bool wanted, std::uint8_t* at) const {
        if (wanted)
            (*this)(at);
    }

  private:
    const std::uint8_t* frame_;
    Pixels* set_;
};

Pixels walkedLine(const Line& l) {
    GuardedFrame frame;
    Pixels pixels;
    walkLine(frame.pixels(), RecordingInk(frame.pixels(), pixels), l.x0, l.y0, l.x1, l.y1);
    return pixels;
}

Pixels sortedUnique(Pixels p) {
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    return p;
}

Pixels walkedBothWays(const Line& l) {
    GuardedFrame frame;
    Pixels set;
    walkBothWays(frame.pixels(), RecordingInk(frame.pixels(), set), l.x0, l.y0, l.x1, l.y1);
    return sortedUnique(set);
}

Pixels plainBothWays(const Line& l) {
    Pixels set = testing::plain::pixelsOfLine(l.x0, l.y0, l.x1, l.y1);
    const Pixels back = testing::plain::pixelsOfLine(l.x1, l.y1, l.x0, l.y0);
    set.insert(set.end(), back.begin(), back.end());
    return sortedUnique(set);
}

// The line one way and the other: the same pixels in the same order as the
// plain reading; drawn both ways, the pixels of both plain lines.
void expectAsThePlainReading(const Line& line) {
    for (const Line& l : {line, line.reversed()}) {
        const Pixels walked = walkedLine(l);
        testing::plain::PlainLines plain;
        Pixels expected;
        plain.set = &expected;
        plain.setEnds(l.x0, l.y0, l.x1, l.y1);
        plain.drawLine();
        ASSERT_EQ(walked, expected) << l;
    }
    ASSERT_EQ(walkedBothWays(line), plainBothWays(line)) << line;
}

// Lines of every kind a view gives: inside the frame, short ones of a
// distant model, across its edges, and with ends anywhere in the 16-bit
// range, of which many are made to pass through or near the frame.
class RandomLines {
  public:
    Line next() {
        switch (pick(0, 5)) {
        case 0:
            return {any(), any(), any(), any()};
        case 1: {
            // Through a point in or near the frame, from far away on both sides.
            const std::int32_t px = pick(-20, 340), py = pick(-20, 220);
            const std::int32_t ax = any(), ay = any();
            return {ax, ay, clamp16(2 * px - ax), clamp16(2 * py - ay)};
        }
        case 2:
            return {pick(-40, 360), pick(-40, 240), any(), any()};
        case 3:
            return {pick(-400, 720), pick(-400, 600), pick(-400, 720), pick(-400, 600)};
        case 4: {
            const std::int32_t x = pick(-4, 323), y = pick(-4, 203);
            return {x, y, x + pick(-5, 5), y + pick(-5, 5)};
        }
        default:
            return {pick(0, 319), pick(0, 199), pick(0, 319), pick(0, 199)};
        }
    }

  private:
    std::int32_t pick(std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(random_);
    }
    std::int32_t any() { return pick(-32768, 32767); }
    static std::int32_t clamp16(std::int32_t v) { return std::clamp(v, -32768, 32767); }
    std::mt19937 random_{777};
};

TEST(WalkLine, RandomLinesSetThePlainPixelsInOrderBothWays) {
    RandomLines lines;
    for (int n = 0; n < 4000; ++n) {
        const Line l = lines.next();
        expectAsThePlainReading(l);
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "line " << n;
    }
}

// Where a line enters or leaves the frame at a corner, the first and last
// pixels inside are found from the error terms, and there the two directions
// of a line can part on either side of the frame's edge: every short line
// around each corner, and long lines from every direction ending there.
TEST(WalkLine, LinesAroundTheCornersOfTheFrame) {
    const Pixel corners[] = {{0, 0}, {319, 0}, {0, 199}, {319, 199}};
    for (const Pixel c : corners) {
        for (int a = 0; a < 49; ++a) {
            for (int b = 0; b < 49; ++b) {
                expectAsThePlainReading(
                    {c.x + a % 7 - 3, c.y + a / 7 - 3, c.x + b % 7 - 3, c.y + b / 7 - 3});
                ASSERT_FALSE(::testing::Test::HasFatalFailure());
            }
        }
        for (int k = 0; k < 64; ++k) {
            // Far ends around a circle; near ends just either side of the corner.
            const double turn = 6.283185307179586 * k / 64;
            const auto fx = static_cast<std::int32_t>(c.x + 3000 * std::cos(turn));
            const auto fy = static_cast<std::int32_t>(c.y + 2000 * std::sin(turn));
            for (int d = 0; d < 9; ++d) {
                expectAsThePlainReading({fx, fy, c.x + d % 3 - 1, c.y + d / 3 - 1});
                ASSERT_FALSE(::testing::Test::HasFatalFailure());
            }
        }
    }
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
        {{0, 0, 4, 2}, 2},
        {{10, 10, 10, 20}, 1}, // vertical: each way leaves out its own end
        {{30, 5, 20, 5}, 1},   // horizontal, leftwards
        {{50, 50, 51, 51}, 0}, // one diagonal step covers both ends either way
        {{60, 60, 61, 60}, 1}, // one step across
        {{70, 70, 70, 70}, 0}, // no step: nothing at all
        // Across the frame's corners: (0, 0), the way back's own pixel of the
        // tie step from (-1, 0) into the frame; and (319, 199), that of the
        // tie step from (318, 199) out of it, down to (319, 200).
        {{-1, 0, 3, 2}, 2},
        {{316, 198, 320, 200}, 2},
    };
    for (const auto& c : cases) {
        const Line& l = c.line;
        GuardedFrame walked, plain, oneWay;
        walkBothWays(walked.pixels(), FrameInk{250}, l.x0, l.y0, l.x1, l.y1);
        testing::plain::drawLine(plain.pixels(), 250, l.x0, l.y0, l.x1, l.y1);
        testing::plain::drawLine(plain.pixels(), 250, l.x1, l.y1, l.x0, l.y0);
        testing::plain::drawLine(oneWay.pixels(), 250, l.x0, l.y0, l.x1, l.y1);
        EXPECT_EQ(walked.bytes(), plain.bytes()) << l;
        EXPECT_EQ(plain.countOther(0) - oneWay.countOther(0), c.backOnly) << l;
        EXPECT_TRUE(walked.guardsIntact()) << l;
    }
}

// Every edge of every triangle in 80 views of each real model, from the
// start view's distance down to depth 8, where most edges run far outside
// the frame: each way as the plain reading draws it, and both ways.
using RealModelLines = testing::EachRealModel;

TEST_P(RealModelLines, EveryEdgeOfEightyViewsAsThePlainReading) {
    TERVOK_REQUIRE_SHARED_MODELS();
    const testing::RealModel real(GetParam());
    ASSERT_TRUE(real.loaded);
    auto vertices = std::make_unique<ViewVertexArray>();
    const std::uint8_t* records = real.model->image.bytes + real.model->layout.triangles;
    for (const ViewState& view : testing::eightyViews()) {
        transformVertices(*vertices, view, real.base.get(), real.model->header.Numverts);
        for (int i = 0; i < real.model->header.Numtris; ++i) {
            const Triangle t = readTriangle(records + i * TriangleBytes);
            for (int k = 0; k < 3; ++k) {
                const ViewVertex a = vertices->vertices[t.vertex[k]];
                const ViewVertex b = vertices->vertices[t.vertex[(k + 1) % 3]];
                expectAsThePlainReading({a.x, a.y, b.x, b.y});
                ASSERT_FALSE(::testing::Test::HasFatalFailure())
                    << "depth " << view.depth << " angles " << view.angles[0] << ", "
                    << view.angles[1] << ", triangle " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, RealModelLines, ::testing::ValuesIn(testing::RealModelNames),
                         testing::realModelTestName);

} // namespace
} // namespace tervok
