// What changed from one frame to the next, row by row, and the rectangles
// the window is told to show again: every changed pixel inside one of them,
// few rectangles, few still pixels, and the picture the same as the new
// frame drawn whole.

#include "platform/pure/changed_rows.h"

#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tervok {
namespace {

using Frame = std::vector<std::uint8_t>;

Frame plainFrame() {
    return Frame(FrameBytes, 9);
}

void changeBlock(Frame& f, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x)
            f[y * ScreenWidth + x] = static_cast<std::uint8_t>(f[y * ScreenWidth + x] + 1);
    }
}

ChangedRects rectsBetween(const Frame& before, const Frame& after) {
    ChangedRows rows;
    findChangedRows(before.data(), after.data(), rows);
    ChangedRects rects;
    coverChangedRows(rows, 384, rects);
    return rects;
}

bool sameArea(const FrameArea& a, const FrameArea& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(FindChangedRows, GivesEachRowItsFirstAndLastChangedPixel) {
    const Frame before = plainFrame();
    Frame after = before;
    after[7 * ScreenWidth + 5] = 1;
    after[50 * ScreenWidth + 10] = 1;
    after[50 * ScreenWidth + 200] = 1;
    after[199 * ScreenWidth + 319] = 1;
    ChangedRows rows;
    findChangedRows(before.data(), after.data(), rows);
    for (int y = 0; y < ScreenHeight; ++y) {
        const std::pair<int, int> expected = y == 7     ? std::pair{5, 6}
                                             : y == 50  ? std::pair{10, 201}
                                             : y == 199 ? std::pair{319, 320}
                                                        : std::pair{0, 0};
        const std::pair<int, int> found = {rows.left[y], rows.right[y]};
        EXPECT_EQ(found, expected) << "row " << y;
    }
}

// Rows with a few changed pixels anywhere, in every column of the eight a
// word holds, against a plain scan from each end.
TEST(FindChangedRows, FindsTheEndsOfEveryRowsChanges) {
    std::mt19937 random(808);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int n = 0; n < 40; ++n) {
        const Frame before = plainFrame();
        Frame after = before;
        for (int k = pick(1, 400); k > 0; --k)
            after[pick(0, FrameBytes - 1)] = static_cast<std::uint8_t>(pick(10, 255));
        ChangedRows rows;
        findChangedRows(before.data(), after.data(), rows);
        for (int y = 0; y < ScreenHeight; ++y) {
            int left = 0, right = 0;
            for (int x = 0; x < ScreenWidth; ++x) {
                if (before[y * ScreenWidth + x] != after[y * ScreenWidth + x]) {
                    left = right == 0 ? x : left;
                    right = x + 1;
                }
            }
            ASSERT_EQ(rows.left[y], left) << "frame " << n << " row " << y;
            ASSERT_EQ(rows.right[y], right) << "frame " << n << " row " << y;
        }
    }
}

TEST(CoverChangedRows, JoinsRowsOnlyWhereThatCostsLessThanAnotherRectangle) {
    const struct {
        const char* what;
        std::vector<FrameArea> blocks;
        std::vector<FrameArea> rects;
    } cases[] = {
        {"nothing changed", {}, {}},
        {"one block", {{100, 60, 141, 90}}, {{100, 60, 141, 90}}},
        {"the model and the cursor far from it",
         {{100, 60, 141, 90}, {250, 95, 259, 105}},
         {{100, 60, 141, 90}, {250, 95, 259, 105}}},
        {"a block beside another on the same rows: one span a row",
         {{10, 10, 20, 30}, {300, 10, 310, 30}},
         {{10, 10, 310, 30}}},
        {"rows a little apart and a little wider: one rectangle",
         {{100, 60, 141, 90}, {98, 92, 143, 100}},
         {{98, 60, 143, 100}}},
    };
    const Frame before = plainFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Frame after = before;
        for (const FrameArea& b : c.blocks)
            changeBlock(after, b.left, b.top, b.right, b.bottom);
        const ChangedRects rects = rectsBetween(before, after);
        ASSERT_EQ(rects.count, static_cast<int>(c.rects.size()));
        for (int i = 0; i < rects.count; ++i)
            EXPECT_TRUE(sameArea(rects.rects[i], c.rects[i])) << "rectangle " << i;
    }
}

// Narrow changes on alternate sides, every few rows: more rectangles than
// the window is ever sent; the last one takes in all the rows below.
TEST(CoverChangedRows, NeverGivesMoreThanItsCapacity) {
    const Frame before = plainFrame();
    Frame after = before;
    for (int y = 0; y < ScreenHeight; y += 5)
        changeBlock(after, (y / 5) % 2 == 0 ? 0 : 310, y, (y / 5) % 2 == 0 ? 10 : 320, y + 1);
    const ChangedRects rects = rectsBetween(before, after);
    ASSERT_EQ(rects.count, ChangedRectCapacity);
    EXPECT_TRUE(sameArea(rects.rects[ChangedRectCapacity - 1],
                         {0, 5 * (ChangedRectCapacity - 1), 320, 196}));
}

// Random blocks changed: each changed pixel lies in a rectangle, the
// rectangles come from the top down and share no row, and the window's old
// picture with the rectangles of the new frame drawn over it is the new
// frame drawn whole.
TEST(CoverChangedRows, RedrawingTheRectanglesGivesTheWholeNewPicture) {
    std::mt19937 random(4242);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    PixelTable table{};
    for (int i = 0; i < 256; ++i)
        table.colours[i] = 0x01000000u * static_cast<std::uint32_t>(i) + 0x5Au;
    const int width = 960, height = 720;
    const ScaleMap map = makeScaleMap(fitLetterbox(width, height));
    for (int n = 0; n < 60; ++n) {
        Frame before(FrameBytes), after;
        for (std::size_t i = 0; i < before.size(); ++i)
            before[i] = static_cast<std::uint8_t>(pick(0, 255));
        after = before;
        for (int k = pick(0, 6); k > 0; --k) {
            const int x = pick(0, 319), y = pick(0, 199);
            changeBlock(after, x, y, std::min(320, x + pick(1, 60)),
                        std::min(200, y + pick(1, 40)));
        }
        const ChangedRects rects = rectsBetween(before, after);
        std::vector<std::uint32_t> updated(static_cast<std::size_t>(width) * height, 0);
        drawFrameScaled(before.data(), table, map, WholeFrame, updated.data(), width);
        int below = 0;
        for (int i = 0; i < rects.count; ++i) {
            const FrameArea& r = rects.rects[i];
            ASSERT_GE(r.top, below);
            below = r.bottom;
            drawFrameScaled(after.data(), table, map, r, updated.data(), width);
        }
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                if (before[y * ScreenWidth + x] == after[y * ScreenWidth + x])
                    continue;
                bool covered = false;
                for (int i = 0; i < rects.count; ++i) {
                    const FrameArea& r = rects.rects[i];
                    covered = covered || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                }
                ASSERT_TRUE(covered) << "frame " << n << " pixel " << x << ", " << y;
            }
        }
        std::vector<std::uint32_t> whole(updated.size(), 0);
        drawFrameScaled(after.data(), table, map, WholeFrame, whole.data(), width);
        ASSERT_EQ(updated, whole) << "frame " << n;
    }
}

} // namespace
} // namespace tervok
