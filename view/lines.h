#pragma once
// The pixel and line primitives that every line of the program is drawn with.

#include <cstdint>

namespace tervok {

struct LineState {
    std::int32_t lineX0 = 0, lineY0 = 0, lineX1 = 0, lineY1 = 0;
    std::int32_t plotX = 0, plotY = 0; // the pen
    std::uint8_t lineColour = 0;
};

struct StrokeLine {
    std::int32_t x0, y0, x1, y1;
};

// Sets pixel (plotX, plotY) of the 320×200 frame, clipped per pixel.
void plotPixel(LineState& line, std::uint8_t* frame);
// The line from (lineX0, lineY0) to (lineX1, lineY1); leaves the pen at its end.
void drawLine(LineState& line, std::uint8_t* frame);
void drawStrokeLine(LineState& line, std::uint8_t* frame, const StrokeLine& stroke);

} // namespace tervok
