// The edge walk, the span fill and their clipping, checked on the worked
// triangles and spans, and the whole rasterizer against its plain reading on
// many random triangles.

#include "view/rasterizer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/view/plain_rasterizer.h"
#include "tests/view/view_fixtures.h"

namespace tervok {
namespace {

using testing::GuardedFrame;
using testing::skinValue;

// A skin of the given width in a zero-filled store as large as the model
// image, so that reads beyond the skin stay inside and show as 0.
struct SkinStore {
    std::vector<std::uint8_t> store = std::vector<std::uint8_t>(409600, 0);
    SkinSource source;
    SkinStore(int width, int height) : source{store.data() + 88, width} {
        for (int t = 0; t < height; ++t) {
            for (int s = 0; s < width; ++s)
                store[88 + t * width + s] = skinValue(s, t);
        }
    }
    std::uint8_t texel(int s, int t) const { return source.pixels[t * source.width + s]; }
};

RasterState triangle(RasterCorner a, RasterCorner b, RasterCorner c) {
    RasterState raster;
    raster.corners.slot[0] = a;
    raster.corners.slot[1] = b;
    raster.corners.slot[2] = c;
    return raster;
}

bool isEmpty(const EdgeSlot& slot) {
    return slot.x == EmptyMark && slot.s == EmptyMark && slot.t == EmptyMark;
}

// The 55-pixel triangle: corners (x, y, s, t).
RasterState workedTriangle() {
    return triangle({10, 10, 0, 0}, {20, 10, 10, 0}, {10, 20, 0, 10});
}

TEST(ScanEdges, WorkedTriangleFillsRowsElevenToTwenty) {
    RasterState raster = workedTriangle();
    scanEdges(raster);
    const EdgeTable& e = raster.edges;
    EXPECT_TRUE(isEmpty(e.rows[10].left) && isEmpty(e.rows[10].right));
    EXPECT_TRUE(isEmpty(e.rows[21].left) && isEmpty(e.rows[21].right));
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        const EdgeRow& row = e.rows[10 + k];
        // Edge (1, 2): n = 11, xStep -232, sStep -116, tStep 116.
        EXPECT_EQ(row.left.x, 20 - k);
        EXPECT_EQ(row.left.s, 1280 - 116 * k);
        EXPECT_EQ(row.left.t, 116 * k);
        // Edge (2, 0), walked from its upper corner (10, 10).
        EXPECT_EQ(row.right.x, 10);
        EXPECT_EQ(row.right.s, 0);
        EXPECT_EQ(row.right.t, 116 * k);
    }
    EXPECT_EQ(raster.corners.slot[3].x, 10);
    EXPECT_EQ(raster.corners.slot[3].y, 10);
}

TEST(RasterizeTriangle, WorkedTriangleDrawsItsFiftyFivePixels) {
    SkinStore skin(64, 16);
    GuardedFrame frame;
    RasterState raster = workedTriangle();
    rasterizeTriangle(raster, frame.pixels(), skin.source);
    EXPECT_EQ(frame.countOther(0), 55);
    for (int y = 11; y <= 20; ++y) {
        for (int x = 10; x <= 30 - y; ++x)
            EXPECT_NE(frame.at(x, y), 0) << x << ", " << y;
    }
    // Row 11: ds = 116, columns 0, 0, 1, ..., 8 of skin row 0.
    const int columns[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(frame.at(10 + i, 11), skin.texel(columns[i], 0)) << i;
    // Row 20: one pixel, sL 120 and tL 1160: column 0, row 9.
    EXPECT_EQ(frame.at(10, 20), skin.texel(0, 9));
    EXPECT_TRUE(frame.guardsIntact());
}

// One row of the edge table holding the given two crossings.
EdgeTable spanRow(int row, EdgeSlot left, EdgeSlot right) {
    EdgeTable edges;
    edges.rows[row] = {left, right, true};
    edges.firstRow = edges.lastRow = static_cast<std::int16_t>(row);
    return edges;
}

TEST(FillSpans, CarryOutOfSMovesTOnePerPixel) {
    SkinStore skin(128, 4);
    GuardedFrame frame;
    EdgeTable edges = spanRow(50, {0, 12800, 0}, {199, 0, 0});
    fillSpans(edges, frame.pixels(), skin.source);
    // ds = -12799 / 200 = -63, dt = 0: each addition of D carries into t.
    for (int i = 0; i < 200; ++i) {
        const int column = (12800 - 63 * i) >> 7;
        ASSERT_EQ(frame.at(i, 50), skin.texel(column, i >= 128 ? 1 : 0)) << "pixel " << i;
    }
    EXPECT_EQ(frame.countOther(0), 200);
}

TEST(FillSpans, LeftClipAdvancesTheTextureOverTheCutPixels) {
    SkinStore skin(32, 32);
    GuardedFrame frame;
    // x -10 to 9: W = 20, ds = dt = 2560 / 20 = 128, one texel per pixel.
    EdgeTable edges = spanRow(7, {9, 2559, 2559}, {-10, 0, 0});
    fillSpans(edges, frame.pixels(), skin.source);
    for (int x = 0; x <= 9; ++x)
        EXPECT_EQ(frame.at(x, 7), skin.texel(x + 10, x + 10)) << x;
    EXPECT_EQ(frame.countOther(0), 10);
}

TEST(FillSpans, ClipsColumnsAtTheRightEdge) {
    SkinStore skin(64, 4);
    const struct {
        std::int16_t l, r;
        int first, last; // drawn columns, none if first > last
    } cases[] = {{319, 319, 319, 319}, {320, 320, 1, 0}, {315, 330, 315, 319},
                 {-5, -1, 1, 0},       {-3, 0, 0, 0},    {300, 32767, 300, 319}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.l << " to " << c.r);
        GuardedFrame frame;
        EdgeTable edges = spanRow(199, {c.l, 0, 0}, {c.r, 0, 0});
        fillSpans(edges, frame.pixels(), skin.source);
        EXPECT_EQ(frame.countOther(0), c.first > c.last ? 0 : c.last - c.first + 1);
        if (c.first <= c.last) {
            EXPECT_NE(frame.at(c.first, 199), 0);
            EXPECT_NE(frame.at(c.last, 199), 0);
        }
        EXPECT_TRUE(frame.guardsIntact());
    }
}

TEST(RasterizeTriangle, ClipsRowsToTheFrame) {
    SkinStore skin(64, 64);
    GuardedFrame frame;
    // Horizontal top edge at row -3, bottom corner far below the frame.
    RasterState raster = triangle({0, -3, 0, 0}, {100, -3, 10, 0}, {0, 30000, 0, 10});
    rasterizeTriangle(raster, frame.pixels(), skin.source);
    EXPECT_TRUE(frame.guardsIntact());
    EXPECT_NE(frame.at(0, 0), 0);
    EXPECT_NE(frame.at(0, 199), 0);
    EXPECT_FALSE(isEmpty(raster.edges.rows[0].right));
    EXPECT_FALSE(isEmpty(raster.edges.rows[199].right));
}

TEST(RasterizeTriangle, TopRowOfAFlatTopIsLeftOutAndBottomRowOfAFlatBottomDrawn) {
    SkinStore skin(64, 64);
    GuardedFrame flatTop, flatBottom;
    RasterState top = triangle({10, 10, 0, 0}, {30, 10, 20, 0}, {20, 20, 10, 10});
    RasterState bottom = triangle({20, 10, 10, 0}, {30, 20, 20, 10}, {10, 20, 0, 10});
    rasterizeTriangle(top, flatTop.pixels(), skin.source);
    rasterizeTriangle(bottom, flatBottom.pixels(), skin.source);
    for (int x = 0; x < 320; ++x)
        EXPECT_EQ(flatTop.at(x, 10), 0) << x;
    EXPECT_NE(flatTop.at(20, 11), 0);
    EXPECT_NE(flatBottom.at(15, 20), 0);
    EXPECT_NE(flatBottom.at(25, 20), 0);
    for (int x = 0; x < 320; ++x)
        EXPECT_EQ(flatBottom.at(x, 10), 0) << x;
}

TEST(RasterizeTriangle, CornersOnOneRowOrOnOnePointDrawNothing) {
    SkinStore skin(64, 64);
    const RasterState cases[] = {
        triangle({10, 50, 0, 0}, {200, 50, 5, 5}, {-40, 50, 9, 9}),
        triangle({77, 77, 3, 3}, {77, 77, 3, 3}, {77, 77, 3, 3}),
    };
    for (RasterState raster : cases) {
        GuardedFrame frame;
        rasterizeTriangle(raster, frame.pixels(), skin.source);
        EXPECT_EQ(frame.countOther(0), 0);
        for (const EdgeRow& row : raster.edges.rows) {
            EXPECT_TRUE(isEmpty(row.left) && isEmpty(row.right));
        }
    }
}

TEST(ScanEdges, CrossingAtTheEmptyMarkIsTakenOverByTheNextCrossing) {
    // Edge (0, 1) is vertical at x = -1600: its crossings look like empty
    // slots, so edge (2, 0) writes over them in the left slot.
    RasterState raster = triangle({-1600, 10, 0, 0}, {-1600, 20, 0, 0}, {5, 20, 0, 0});
    scanEdges(raster);
    EXPECT_EQ(raster.edges.rows[11].left.x, -1455); // edge (2, 0), one row below (-1600, 10)
    for (int r = 11; r <= 20; ++r) {
        EXPECT_NE(raster.edges.rows[r].left.x, EmptyMark) << r;
        EXPECT_EQ(raster.edges.rows[r].right.x, EmptyMark) << r;
    }
    // With one crossing per row, nothing is drawn.
    SkinStore skin(8, 8);
    GuardedFrame frame;
    fillSpans(raster.edges, frame.pixels(), skin.source);
    EXPECT_EQ(frame.countOther(0), 0);
}

TEST(FillSpans, ARealCrossingAtTheMarkInTheRightSlotIsDrawn) {
    // A corner far off the left edge: edge (1, 2) crosses row 114 at exactly
    // x = -1600, into the right slot. The row is drawn from -1600 to 206,
    // clipped to columns 0..206 with the texture stepped past the cut.
    RasterState raster = triangle({206, 1, 1486, 390}, {206, 197, 0, 0}, {-2030, 94, 500, 900});
    scanEdges(raster);
    const EdgeRow& row = raster.edges.rows[114];
    ASSERT_EQ(row.right.x, EmptyMark);
    ASSERT_TRUE(row.rightFilled);
    ASSERT_EQ(row.left.x, 206);

    // Drawn over two backgrounds: a pixel was drawn where both frames agree.
    SkinStore skin(64, 64);
    GuardedFrame frame(0), other(255);
    fillSpans(raster.edges, frame.pixels(), skin.source);
    fillSpans(raster.edges, other.pixels(), skin.source);
    for (int r : {113, 114, 115}) {
        int drawn = 0;
        for (int x = 0; x < 320; ++x)
            drawn += frame.at(x, r) == other.at(x, r) ? 1 : 0;
        EXPECT_EQ(drawn, 207) << "row " << r;
    }
    // And pixel for pixel as the plain reading draws it.
    GuardedFrame plain(0);
    testing::plain::PlainEdges plainEdges;
    RasterCorners corners = raster.corners;
    testing::plain::rasterizeTriangle(plainEdges, corners, plain.pixels(), skin.source);
    EXPECT_EQ(std::memcmp(frame.pixels(), plain.pixels(), 64000), 0);
}

TEST(WalkEdge, DyOfMinus32768RecordsNothingAnd32767DividesBy32768) {
    EdgeTable none;
    walkEdge(none, {0, 16384, 0, 0}, {0, -16384, 0, 0});
    for (const EdgeRow& row : none.rows)
        EXPECT_TRUE(isEmpty(row.left));

    // n = 32768, so xStep = 32767 × 256 / 32768 = 255 (with n = dy it would be
    // 256); row r lies 16384 + r steps below A.
    EdgeTable edges;
    walkEdge(edges, {0, -16384, 0, 0}, {32767, 16383, 0, 0});
    EXPECT_EQ(edges.rows[0].left.x, 16320);
    EXPECT_EQ(edges.rows[199].left.x, 16518);
    EXPECT_EQ(edges.rows[199].right.x, EmptyMark);
}

TEST(FillSpans, WrappedWidthsDrawNothing) {
    SkinStore skin(8, 8);
    const struct {
        std::int16_t l, r;
    } cases[] = {{-30000, 30000}, {-32768, 32767}, {-20000, 12768}};
    for (const auto& c : cases) {
        GuardedFrame frame;
        EdgeTable edges = spanRow(3, {c.l, 0, 0}, {c.r, 1000, 1000});
        fillSpans(edges, frame.pixels(), skin.source);
        EXPECT_EQ(frame.countOther(0), 0) << c.l << " to " << c.r;
    }
}

TEST(RasterizeTriangle, CornersFarBehindTheEyePaintNoJunk) {
    // Corner rows 0, 30000 and -30000: edge (1, 2) wraps to a short downward
    // edge starting far below the frame, so rows 1..199 get only the crossing
    // of edge (0, 1) and row 0 only that of edge (2, 0).
    SkinStore skin(64, 64);
    GuardedFrame frame;
    RasterState raster =
        triangle({160, 0, 0, 0}, {31000, 30000, 5000, 0}, {-31000, -30000, 0, 9000});
    rasterizeTriangle(raster, frame.pixels(), skin.source);
    EXPECT_EQ(frame.countOther(0), 0);
    EXPECT_TRUE(frame.guardsIntact());
}

TEST(RasterizeTriangle, ReadsBeyondTheSkinSeeTheStoreBytes) {
    // Skin row 511, column 511 of a 320-wide skin: far past any file, still
    // inside the store, where the bytes are 0.
    SkinStore skin(320, 1);
    GuardedFrame frame(0xEE);
    EdgeTable edges = spanRow(0, {0, -1, -1}, {0, -1, -1});
    fillSpans(edges, frame.pixels(), skin.source);
    EXPECT_EQ(frame.at(0, 0), 0);
    EXPECT_EQ(frame.countOther(0xEE), 1);
}

// The span's step, from a table of reciprocals or in double precision,
// truncates exactly as the 16-bit integer division does: for every
// difference over the narrow widths and the widths where the table ends,
// and, over every width, at and beside its multiples, where a rounding error
// would show, and at the ends of the range.
TEST(SpanStep, TruncatesTowardZeroAsTheIntegerDivisionDoes) {
    auto integer = [](int difference, int width) {
        return static_cast<std::int16_t>(difference / width);
    };
    int wrong = 0, checked = 0;
    auto check = [&](int difference, int width) {
        if (difference < -32768 || difference > 32767)
            return;
        ++checked;
        if (spanStep(static_cast<std::int16_t>(difference), static_cast<std::int16_t>(width)) !=
            integer(difference, width)) {
            if (++wrong <= 5)
                ADD_FAILURE() << difference << " / " << width;
        }
    };
    for (const auto& [from, to] : {std::pair{1, 64}, std::pair{1000, 1100}}) {
        for (int width = from; width <= to; ++width) {
            for (int difference = -32768; difference <= 32767; ++difference)
                check(difference, width);
        }
    }
    for (int width = 1; width <= 32767; ++width) {
        for (int multiple : {1, 2, 3, 7, 255, 32767}) {
            for (int beside : {-1, 0, 1}) {
                check(multiple * width + beside, width);
                check(-(multiple * width + beside), width);
            }
        }
        for (int end : {-32768, -32767, 32767})
            check(end, width);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(checked, 4000000);
    EXPECT_EQ(spanStep(-32768, 1), -32768);
    EXPECT_EQ(spanStep(-7, 2), -3); // toward zero, not down
}

// The fast rasterizer against the plain reading, triangle after triangle on
// one RasterState, so that the rows one triangle leaves behind must not leak
// into the next.
TEST(RasterizeTriangle, MatchesThePlainReadingOnRandomTriangles) {
    SkinStore skin(320, 200);
    for (std::size_t i = 88 + 320 * 200; i < skin.store.size(); i += 97) {
        skin.store[i] = static_cast<std::uint8_t>(i);
    }
    std::mt19937 random(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto value = [&](int kind) -> std::int16_t {
        switch (kind) {
        case 0:
            return static_cast<std::int16_t>(pick(-60, 380));
        case 1:
            return static_cast<std::int16_t>(pick(-3000, 3000));
        case 2:
            return static_cast<std::int16_t>(pick(-1601, -1599));
        default:
            return static_cast<std::int16_t>(pick(-32768, 32767));
        }
    };
    auto corner = [&] {
        const int xKind = pick(0, 9) < 6 ? 0 : pick(1, 3);
        const int yKind = pick(0, 9) < 7 ? 0 : pick(1, 3);
        const bool wildSkin = pick(0, 3) == 0;
        return RasterCorner{value(xKind), value(yKind),
                            wildSkin ? value(3) : static_cast<std::int16_t>(pick(0, 319)),
                            wildSkin ? value(3) : static_cast<std::int16_t>(pick(0, 199))};
    };
    RasterState fast;
    testing::plain::PlainEdges plainEdges;
    GuardedFrame fastFrame, plainFrame;
    for (int n = 0; n < 6000; ++n) {
        RasterCorners corners;
        for (int k = 0; k < 3; ++k)
            corners.slot[k] = corner();
        if (pick(0, 9) == 0)
            corners.slot[1].y = corners.slot[0].y; // flat edges
        fast.corners = corners;
        scanEdges(fast);
        testing::plain::scanEdges(plainEdges, corners);
        for (int r = 0; r < 200; ++r) {
            // The drawing without the table counts on it: each edge records
            // the shorter way round the 16-bit rows, so no row gets three.
            ASSERT_LE(plainEdges.crossings[r], 2) << "triangle " << n << " row " << r;
            const EdgeRow& a = fast.edges.rows[r];
            const EdgeRow& b = plainEdges.rows[r];
            ASSERT_TRUE(a.left.x == b.left.x && a.left.s == b.left.s && a.left.t == b.left.t &&
                        a.right.x == b.right.x && a.right.s == b.right.s && a.right.t == b.right.t)
                << "triangle " << n << " row " << r;
        }
        fillSpans(fast.edges, fastFrame.pixels(), skin.source);
        testing::plain::fillSpans(plainEdges, plainFrame.pixels(), skin.source);
        ASSERT_EQ(fastFrame.bytes(), plainFrame.bytes()) << "triangle " << n;
    }
    EXPECT_TRUE(fastFrame.guardsIntact());
    EXPECT_GT(fastFrame.countOther(0), 1000); // the comparison saw real drawing
}

// Wide, wrapped triangles as far views bring them: corners thousands of
// pixels outside the frame, widths and skin differences that wrap at 16
// bits, steps of 0 and of a texel or so a pixel, edges along the mark's
// column. Drawn last to first with the coverage, every frame is the one the
// plain reading paints first to last, and pixels no triangle reaches keep
// what was under them.
TEST(RasterizeUncovered, LastToFirstPaintsThePlainFrameOfFirstToLast) {
    SkinStore skin(320, 200);
    std::mt19937 random(20261225);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto coordinate = [&](int reach) { return static_cast<std::int16_t>(pick(-reach, reach)); };
    auto corner = [&](int reach, int skinReach) {
        const bool wild = pick(0, 4) == 0;
        return RasterCorner{static_cast<std::int16_t>(160 + coordinate(reach)),
                            static_cast<std::int16_t>(100 + coordinate(reach)),
                            wild ? coordinate(32767) : static_cast<std::int16_t>(pick(0, skinReach)),
                            wild ? coordinate(32767)
                                 : static_cast<std::int16_t>(pick(0, skinReach))};
    };
    const int reaches[] = {200, 3000, 32767};
    const int skinReaches[] = {0, 2, 319};
    int drawn = 0;
    for (int frameNumber = 0; frameNumber < 300; ++frameNumber) {
        const int count = pick(1, 40);
        std::vector<RasterCorners> triangles(static_cast<std::size_t>(count));
        for (RasterCorners& t : triangles) {
            const int reach = reaches[pick(0, 2)], skinReach = skinReaches[pick(0, 2)];
            for (int k = 0; k < 3; ++k)
                t.slot[k] = corner(reach, skinReach);
            // Two corners in the mark's column make an edge whose every
            // crossing shows the mark, which a later crossing takes over.
            if (pick(0, 3) == 0) {
                const int k = pick(0, 2);
                t.slot[k].x = t.slot[(k + 1) % 3].x = EmptyMark;
            }
        }
        GuardedFrame plainFrame, fastFrame;
        for (int i = 0; i < 64000; i += 7)
            plainFrame.pixels()[i] = fastFrame.pixels()[i] = static_cast<std::uint8_t>(i >> 3);
        testing::plain::PlainEdges plainEdges;
        for (RasterCorners t : triangles)
            testing::plain::rasterizeTriangle(plainEdges, t, plainFrame.pixels(), skin.source);
        RasterState raster;
        auto coverage = std::make_unique<Coverage>();
        clearCoverage(*coverage);
        for (int i = count - 1; i >= 0; --i) {
            raster.corners = triangles[static_cast<std::size_t>(i)];
            rasterizeUncovered(raster, *coverage, fastFrame.pixels(), skin.source);
        }
        ASSERT_EQ(fastFrame.bytes(), plainFrame.bytes()) << "frame " << frameNumber;
        ASSERT_TRUE(fastFrame.guardsIntact());
        drawn += coverage->fullRows;
    }
    EXPECT_GT(drawn, 1000); // whole rows were drawn over, many times
}

// A triangle the quick look calls hidden must draw nothing: on a frame drawn
// everywhere but one pixel, near the triangle's corners or anywhere, drawing
// it changes neither the frame nor the coverage. Some hidden ones and some
// that show come up, so both answers are exercised.
TEST(TriangleHidden, AHiddenTriangleWouldDrawNothing) {
    SkinStore skin(320, 200);
    std::mt19937 random(20261226);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto corner = [&] {
        const int reach = pick(0, 3) == 0 ? 32767 : 400;
        return RasterCorner{static_cast<std::int16_t>(pick(-reach, reach)),
                            static_cast<std::int16_t>(pick(-reach, reach)),
                            static_cast<std::int16_t>(pick(0, 319)),
                            static_cast<std::int16_t>(pick(0, 199))};
    };
    auto coverage = std::make_unique<Coverage>();
    auto before = std::make_unique<Coverage>();
    RasterState raster;
    GuardedFrame frame;
    int hidden = 0, shown = 0;
    for (int n = 0; n < 20000; ++n) {
        RasterCorners corners;
        for (int k = 0; k < 3; ++k)
            corners.slot[k] = corner();
        if (pick(0, 3) == 0)
            corners.slot[1].x = corners.slot[0].x; // upright edges reach their corners' column
        // The hole: beside a corner (within two pixels) or anywhere.
        const RasterCorner near = corners.slot[pick(0, 2)];
        const bool besideCorner = pick(0, 1) == 0;
        const int holeX = besideCorner ? near.x + pick(-2, 2) : pick(0, 319);
        const int holeY = besideCorner ? near.y + pick(-2, 2) : pick(0, 199);
        clearCoverage(*coverage);
        for (int y = 0; y < 200; ++y) {
            if (y != holeY) {
                markDrawn(*coverage, y, 0, 319);
            } else {
                if (holeX > 0)
                    markDrawn(*coverage, y, 0, std::min(holeX - 1, 319));
                if (holeX < 319)
                    markDrawn(*coverage, y, std::max(holeX + 1, 0), 319);
            }
        }
        raster.corners = corners;
        if (!triangleHidden(corners, *coverage)) {
            ++shown;
            continue;
        }
        ++hidden;
        std::memcpy(before.get(), coverage.get(), sizeof(Coverage));
        const std::vector<std::uint8_t> frameBefore = frame.bytes();
        rasterizeUncovered(raster, *coverage, frame.pixels(), skin.source);
        ASSERT_EQ(frame.bytes(), frameBefore) << "triangle " << n;
        ASSERT_EQ(std::memcmp(before.get(), coverage.get(), sizeof(Coverage)), 0) << "triangle " << n;
    }
    EXPECT_TRUE(frame.guardsIntact());
    EXPECT_GT(hidden, 1000);
    EXPECT_GT(shown, 1000);
}

} // namespace
} // namespace tervok
