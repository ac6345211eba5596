#include "view/lines.h"

#include "platform/frame.h"
#include "view/line_walk.h"

namespace tervok {

void plotPixel(LineState& line, std::uint8_t* frame) {
    // Every pixel is clipped on its own; lines are never clipped as a whole.
    if (line.plotX < 0 || line.plotX >= ScreenWidth || line.plotY < 0 ||
        line.plotY >= ScreenHeight) {
        return;
    }
    frame[line.plotY * ScreenWidth + line.plotX] = line.lineColour;
}

void drawLine(LineState& line, std::uint8_t* frame) {
    const LinePen pen = walkLine(frame, FrameInk{line.lineColour}, line.lineX0, line.lineY0,
                                 line.lineX1, line.lineY1);
    line.plotX = pen.x;
    line.plotY = pen.y;
}

void drawStrokeLine(LineState& line, std::uint8_t* frame, const StrokeLine& stroke) {
    line.lineX0 = stroke.x0;
    line.lineY0 = stroke.y0;
    line.lineX1 = stroke.x1;
    line.lineY1 = stroke.y1;
    drawLine(line, frame);
}

} // namespace tervok
