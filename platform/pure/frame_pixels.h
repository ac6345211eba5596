#pragma once
// The frame of palette indices turned into the 32-bit pixels a window shows.

#include <cstdint>

#include "machine/frame.h"
#include "platform/pure/letterbox.h"
#include "screen/palette.h"

namespace tervok {

// The 256 colours of a palette as 32-bit pixels.
struct PixelTable {
    std::uint32_t colours[256];
};

// Where the eight-bit red, green and blue go in a pixel, and the bits always
// set (alpha). The default is 0xAARRGGBB.
struct PixelLayout {
    int redShift = 16;
    int greenShift = 8;
    int blueShift = 0;
    std::uint32_t opaqueBits = 0xFF000000u;
};

// Each six-bit entry widened so that 63 gives 255.
PixelTable makePixelTable(const PaletteTable& palette, const PixelLayout& layout = {});

// All 64,000 indices of the frame into 64,000 pixels, row by row.
void convertFrame(const std::uint8_t* frame, const PixelTable& table, std::uint32_t* pixels);

// A rectangle of the frame: columns [left, right), rows [top, bottom).
struct FrameArea {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

inline constexpr FrameArea WholeFrame = {0, 0, ScreenWidth, ScreenHeight};

// The smallest rectangle holding every pixel in which the two frames differ;
// empty where they are equal. Most of a frame (the skin, the colour bar) stays
// as it was from pass to pass, and the window need only be told of the rest.
FrameArea changedArea(const std::uint8_t* before, const std::uint8_t* after);

// The window rectangle that shows an area of the frame.
struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};
WindowRect windowRectOf(const ScaleMap& map, const FrameArea& area);

// An area of the frame as a window shows it: each index through the table,
// scaled nearest-neighbour into the letterbox of a window image whose rows are
// `pitch` pixels apart. Only the window rectangle of the area is written.
// This is the whole per-pass cost of showing a frame, so it looks each index
// up once and copies whole rows where a frame row covers several window rows.
void drawFrameScaled(const std::uint8_t* frame, const PixelTable& table, const ScaleMap& map,
                     const FrameArea& area, std::uint32_t* window, int pitch);

} // namespace tervok
