#include "view/lines.h"

#include "view/line_walk.h"

namespace tervok {

void drawLine(LineState& line, std::uint8_t* frame) {
    // Lines are never clipped as a whole: the walk clips every pixel.
    walkLine(frame, FrameInk{line.lineColour}, line.lineX0, line.lineY0, line.lineX1, line.lineY1);
}

void drawStrokeLine(LineState& line, std::uint8_t* frame, const StrokeLine& stroke) {
    line.lineX0 = stroke.x0;
    line.lineY0 = stroke.y0;
    line.lineX1 = stroke.x1;
    line.lineY1 = stroke.y1;
    drawLine(line, frame);
}

} // namespace tervok
