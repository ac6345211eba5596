#pragma once
// Where the 320×200 frame sits in a window of any size. The original screen
// showed it with the 4:3 shape of the monitor, each pixel 1.2 times as tall
// as wide; the frame keeps that shape by default, or, with square pixels,
// the frame's own 16:10, as large as fits, centred, with black borders where
// the window's shape differs. Pixels are sampled nearest at
// their centres, and a window position maps back to the frame pixel shown
// there.

#include <cstdint>

#include "machine/frame.h"

namespace tervok {

struct LetterboxFit {
    int x = 0, y = 0;          // top-left of the frame in the window
    int width = 0, height = 0; // 0 where the window has no area
};

// How a frame pixel is shown: 1.2 times as tall as wide, as on the original
// 4:3 screen, or square.
enum class PixelShape { Screen, Square };

LetterboxFit fitLetterbox(int windowWidth, int windowHeight, PixelShape shape = PixelShape::Screen);

// The frame pixel shown at a window position; positions in the borders or
// outside the window take the nearest edge pixel.
struct FramePoint {
    std::int16_t x; // 0..319
    std::int16_t y; // 0..199
};
FramePoint windowToFrame(const LetterboxFit& fit, int windowX, int windowY);

// The window columns (rows) that show each frame column (row): column i
// covers [columnStart[i], columnStart[i + 1]) in window coordinates.
struct ScaleMap {
    int columnStart[ScreenWidth + 1];
    int rowStart[ScreenHeight + 1];
};
ScaleMap makeScaleMap(const LetterboxFit& fit);

} // namespace tervok
