#include "screen/overlays.h"

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/work_area.h"
#include "screen/frame_buffers.h"

namespace tervok {
namespace {

// The sprites as the program must draw them, '#' set, '.' clear.
// clang-format off
const char* const Crosshair[9] = {
    "....#....",
    "....#....",
    "....#....",
    ".........",
    "###...###",
    ".........",
    "....#....",
    "....#....",
    "....#....",
};
const char* const Arrow[9] = {
    "#........",
    "##.......",
    "###......",
    "####.....",
    "#####....",
    "######...",
    "#######..",
    "...##....",
    "....##...",
};
const char* const SpinMarker[8] = {
    "#......#",
    ".#....#.",
    "..#..#..",
    "........",
    "........",
    "..#..#..",
    ".#....#.",
    "#......#",
};
// clang-format on

constexpr int BufferRows = ScreenHeight + HiddenRows;
constexpr int BufferBytes = BufferRows * ScreenWidth;
constexpr std::uint8_t Background = 0x21;

// The BackBuffer with its hidden rows, in a WorkArea whose every byte starts
// as Background, so that a write outside a sprite's place shows.
struct Frame {
    std::unique_ptr<WorkArea> area = std::make_unique<WorkArea>();
    FrameBuffers buffers;
    Frame() {
        std::memset(area.get(), Background, sizeof(WorkArea));
        buffers = setUpBuffers(*area);
    }
    std::vector<std::uint8_t> rows() const {
        return {area->backBuffer, area->backBuffer + BufferBytes};
    }
};

// Sets the sprite's pixels in colour 15, clipped at column 319 and at the end
// of the hidden rows.
void stampSprite(std::vector<std::uint8_t>& rows, const char* const* sprite, int size, int left,
                 int top) {
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            int x = left + c, y = top + r;
            if (sprite[r][c] == '#' && x < ScreenWidth && y < BufferRows) {
                rows[y * ScreenWidth + x] = 15;
            }
        }
    }
}

TEST(ColourBar, ShowsEntriesZeroTo254AndTheSwatch) {
    Frame frame;
    drawColourBar(frame.buffers.backBuffer, 77);
    std::vector<std::uint8_t> expected(BufferBytes, Background);
    for (int y = 191; y <= 196; ++y) {
        for (int x = 0; x <= 254; ++x) {
            expected[y * ScreenWidth + x] = static_cast<std::uint8_t>(x);
        }
    }
    for (int y = 180; y <= 187; ++y) {
        for (int x = 260; x <= 283; ++x) {
            expected[y * ScreenWidth + x] = 77;
        }
    }
    EXPECT_EQ(frame.rows(), expected);
    EXPECT_EQ(frame.buffers.undoBuffer[0], Background);
}

struct CursorCase {
    std::int16_t x, y;
    const char* const* sprite;
};

const CursorCase CursorCases[] = {
    {100, 184, Crosshair},                       // the last row of the crosshair
    {100, 185, Arrow},                           // the first row of the arrow
    {0, 0, Crosshair},     {315, 50, Crosshair}, // clipped at the right edge, not wrapped
    {319, 190, Arrow},                           // one column shows
    {150, 199, Arrow},                           // eight rows into the hidden rows
};

TEST(Cursor, IsTheCrosshairAboveRow185AndTheArrowFromIt) {
    for (const CursorCase& c : CursorCases) {
        Frame frame;
        MouseState mouse;
        mouse.x = c.x;
        mouse.y = c.y;
        drawCursor(frame.buffers.backBuffer, mouse);
        std::vector<std::uint8_t> expected(BufferBytes, Background);
        stampSprite(expected, c.sprite, 9, c.x, c.y);
        EXPECT_EQ(frame.rows(), expected) << "cursor at (" << c.x << ", " << c.y << ")";
        EXPECT_EQ(frame.buffers.undoBuffer[0], Background);
    }
}

TEST(SpinMarker, SitsOnTheScreenCentre) {
    Frame frame;
    drawSpinMarker(frame.buffers.backBuffer);
    std::vector<std::uint8_t> expected(BufferBytes, Background);
    stampSprite(expected, SpinMarker, 8, 156, 96);
    EXPECT_EQ(frame.rows(), expected);
}

} // namespace
} // namespace tervok
