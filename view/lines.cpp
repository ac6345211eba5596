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

namespace {

// The pen's walk, with the pen in locals: through a reference it would have
// to go back to memory after every pixel, since a frame byte may alias it.
using Pen = LinePen;

void plotClipped(std::uint8_t* frame, Pen pen, std::uint8_t colour) {
    if (insideFrame(pen.x, pen.y))
        frame[pen.y * ScreenWidth + pen.x] = colour;
}

// Both end points included; the error term steps diagonally at exactly 0.
Pen drawSteepLine(std::uint8_t* frame, Pen pen, std::uint8_t colour, std::int32_t dx,
                  std::int32_t dy, std::int32_t stepX, std::int32_t stepY) {
    std::int32_t e = 2 * dx - dy;
    plotClipped(frame, pen, colour);
    for (std::int32_t i = 0; i < dy; ++i) {
        if (e < 0) {
            e += 2 * dx;
        } else {
            e += 2 * (dx - dy);
            pen.x += stepX;
        }
        pen.y += stepY;
        plotClipped(frame, pen, colour);
    }
    return pen;
}

Pen drawFlatLine(std::uint8_t* frame, Pen pen, std::uint8_t colour, std::int32_t dx,
                 std::int32_t dy, std::int32_t stepX, std::int32_t stepY) {
    std::int32_t e = 2 * dy - dx;
    plotClipped(frame, pen, colour);
    for (std::int32_t i = 0; i < dx; ++i) {
        if (e < 0) {
            e += 2 * dy;
        } else {
            e += 2 * (dy - dx);
            pen.y += stepY;
        }
        pen.x += stepX;
        plotClipped(frame, pen, colour);
    }
    return pen;
}

} // namespace

LinePen walkClippedLine(std::uint8_t* frame, std::uint8_t colour, std::int32_t x0, std::int32_t y0,
                        std::int32_t x1, std::int32_t y1) {
    Pen pen = {x0, y0};
    std::int32_t dx = x1 - x0, stepX = 1;
    if (dx < 0) {
        dx = -dx;
        stepX = -1;
    }
    std::int32_t dy = y1 - y0, stepY = 1;
    if (dy == 0) {
        // Horizontal: the end point itself is left out.
        for (std::int32_t i = 0; i < dx; ++i) {
            plotClipped(frame, pen, colour);
            pen.x += stepX;
        }
        return pen;
    }
    if (dy < 0) {
        dy = -dy;
        stepY = -1;
    }
    if (dx == 0) {
        // Vertical: likewise one short of the end point.
        for (std::int32_t i = 0; i < dy; ++i) {
            plotClipped(frame, pen, colour);
            pen.y += stepY;
        }
        return pen;
    }
    if (dy >= dx)
        return drawSteepLine(frame, pen, colour, dx, dy, stepX, stepY);
    return drawFlatLine(frame, pen, colour, dx, dy, stepX, stepY);
}

void drawLine(LineState& line, std::uint8_t* frame) {
    const LinePen pen =
        walkLine(frame, line.lineColour, line.lineX0, line.lineY0, line.lineX1, line.lineY1);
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
