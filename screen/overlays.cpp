#include "screen/overlays.h"

#include "machine/frame.h"
#include "screen/palette.h"

namespace tervok {
namespace {

// Sprites row by row from the top: '#' a set pixel, '.' a clear one.
// clang-format off
constexpr const char* Crosshair[9] = {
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
constexpr const char* Arrow[9] = {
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
constexpr const char* SpinMarker[8] = {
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

constexpr int CursorSize = 9;
constexpr int SpinMarkerSize = 8;
// Below this row the crosshair gives way to the arrow, whose tip is the point
// that picks colours.
constexpr int LastCrosshairRow = 184;

constexpr int BarColumns = 255;
constexpr int BarTop = 191;
constexpr int BarBottom = 196;
constexpr int SwatchLeft = 260, SwatchRight = 283;
constexpr int SwatchTop = 180, SwatchBottom = 187;
constexpr int SpinMarkerX = 156, SpinMarkerY = 96;

// Sprites may run into the hidden rows below the frame; they are clipped at
// the right edge rather than wrapped onto the next row.
constexpr int SpriteRows = ScreenHeight + HiddenRows;

void drawSprite(std::uint8_t* backBuffer, const char* const* rows, int size, int left, int top) {
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            int x = left + c;
            int y = top + r;
            if (rows[r][c] == '#' && x >= 0 && x < ScreenWidth && y >= 0 && y < SpriteRows) {
                backBuffer[y * ScreenWidth + x] = TextColour;
            }
        }
    }
}

} // namespace

void drawColourBar(std::uint8_t* backBuffer, std::uint8_t selectedColour) {
    for (int y = BarTop; y <= BarBottom; ++y) {
        for (int x = 0; x < BarColumns; ++x) {
            backBuffer[y * ScreenWidth + x] = static_cast<std::uint8_t>(x);
        }
    }
    for (int y = SwatchTop; y <= SwatchBottom; ++y) {
        for (int x = SwatchLeft; x <= SwatchRight; ++x) {
            backBuffer[y * ScreenWidth + x] = selectedColour;
        }
    }
}

void drawCursor(std::uint8_t* backBuffer, const MouseState& mouse) {
    const char* const* sprite = mouse.y <= LastCrosshairRow ? Crosshair : Arrow;
    drawSprite(backBuffer, sprite, CursorSize, mouse.x, mouse.y);
}

void drawSpinMarker(std::uint8_t* backBuffer) {
    drawSprite(backBuffer, SpinMarker, SpinMarkerSize, SpinMarkerX, SpinMarkerY);
}

} // namespace tervok
