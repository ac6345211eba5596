#pragma once
// The pixel and line primitives that every line of the program is drawn with.

#include <cstdint>

namespace tervok {

struct LineState {
    std::int32_t lineX0 = 0, lineY0 = 0, lineX1 = 0, lineY1 = 0;
    std::uint8_t lineColour = 0;
    friend bool operator==(const LineState&, const LineState&) = default;
};

struct StrokeLine {
    std::int32_t x0, y0, x1, y1;
};

// The line from (lineX0, lineY0) to (lineX1, lineY1), each pixel clipped to
// the 320×200 frame on its own.
void drawLine(LineState& line, std::uint8_t* frame);
void drawStrokeLine(LineState& line, std::uint8_t* frame, const StrokeLine& stroke);

} // namespace tervok
