#include "view/lines.h"

#include "app/work_area.h"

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

// Both end points included; the error term steps diagonally at exactly 0.
void drawSteepLine(LineState& line, std::uint8_t* frame, std::int32_t dx, std::int32_t dy,
                   std::int32_t stepX, std::int32_t stepY) {
    std::int32_t e = 2 * dx - dy;
    plotPixel(line, frame);
    for (std::int32_t i = 0; i < dy; ++i) {
        if (e < 0) {
            e += 2 * dx;
        } else {
            e += 2 * (dx - dy);
            line.plotX += stepX;
        }
        line.plotY += stepY;
        plotPixel(line, frame);
    }
}

void drawFlatLine(LineState& line, std::uint8_t* frame, std::int32_t dx, std::int32_t dy,
                  std::int32_t stepX, std::int32_t stepY) {
    std::int32_t e = 2 * dy - dx;
    plotPixel(line, frame);
    for (std::int32_t i = 0; i < dx; ++i) {
        if (e < 0) {
            e += 2 * dy;
        } else {
            e += 2 * (dy - dx);
            line.plotY += stepY;
        }
        line.plotX += stepX;
        plotPixel(line, frame);
    }
}

} // namespace

void drawLine(LineState& line, std::uint8_t* frame) {
    line.plotX = line.lineX0;
    line.plotY = line.lineY0;
    std::int32_t dx = line.lineX1 - line.lineX0, stepX = 1;
    if (dx < 0) {
        dx = -dx;
        stepX = -1;
    }
    std::int32_t dy = line.lineY1 - line.lineY0, stepY = 1;
    if (dy == 0) {
        // Horizontal: the end point itself is left out.
        for (std::int32_t i = 0; i < dx; ++i) {
            plotPixel(line, frame);
            line.plotX += stepX;
        }
        return;
    }
    if (dy < 0) {
        dy = -dy;
        stepY = -1;
    }
    if (dx == 0) {
        // Vertical: likewise one short of the end point.
        for (std::int32_t i = 0; i < dy; ++i) {
            plotPixel(line, frame);
            line.plotY += stepY;
        }
        return;
    }
    if (dy >= dx) {
        drawSteepLine(line, frame, dx, dy, stepX, stepY);
    } else {
        drawFlatLine(line, frame, dx, dy, stepX, stepY);
    }
}

void drawStrokeLine(LineState& line, std::uint8_t* frame, const StrokeLine& stroke) {
    line.lineX0 = stroke.x0;
    line.lineY0 = stroke.y0;
    line.lineX1 = stroke.x1;
    line.lineY1 = stroke.y1;
    drawLine(line, frame);
}

} // namespace tervok
