#pragma once
// drawLine read step by step: the pen moved one pixel at a time and every
// pixel clipped on its own, whatever the line. The program's line walks skip
// the tests for lines inside the frame and pair up the two directions of an
// edge; they must still set every pixel alike and leave the pen alike.

#include <cstdint>

#include "view/lines.h"

namespace tervok::testing::plain {

struct PlainPen {
    std::int32_t x, y;
};

inline void plot(std::uint8_t* frame, PlainPen p, std::uint8_t colour) {
    if (p.x >= 0 && p.x <= 319 && p.y >= 0 && p.y <= 199)
        frame[p.y * 320 + p.x] = colour;
}

inline PlainPen drawLine(std::uint8_t* frame, std::uint8_t colour, std::int32_t x0, std::int32_t y0,
                         std::int32_t x1, std::int32_t y1) {
    PlainPen p = {x0, y0};
    std::int32_t dx = x1 - x0, stepX = 1;
    if (dx < 0) {
        dx = -dx;
        stepX = -1;
    }
    std::int32_t dy = y1 - y0, stepY = 1;
    if (dy == 0) {
        for (std::int32_t i = 0; i < dx; ++i) {
            plot(frame, p, colour);
            p.x += stepX;
        }
        return p;
    }
    if (dy < 0) {
        dy = -dy;
        stepY = -1;
    }
    if (dx == 0) {
        for (std::int32_t i = 0; i < dy; ++i) {
            plot(frame, p, colour);
            p.y += stepY;
        }
        return p;
    }
    if (dy >= dx) {
        std::int32_t e = 2 * dx - dy;
        plot(frame, p, colour);
        for (std::int32_t i = 0; i < dy; ++i) {
            if (e < 0) {
                e += 2 * dx;
            } else {
                e += 2 * (dx - dy);
                p.x += stepX;
            }
            p.y += stepY;
            plot(frame, p, colour);
        }
        return p;
    }
    std::int32_t e = 2 * dy - dx;
    plot(frame, p, colour);
    for (std::int32_t i = 0; i < dx; ++i) {
        if (e < 0) {
            e += 2 * dy;
        } else {
            e += 2 * (dy - dx);
            p.y += stepY;
        }
        p.x += stepX;
        plot(frame, p, colour);
    }
    return p;
}

} // namespace tervok::testing::plain
