#pragma once
// The plain reading of the line primitives: drawLine as its eight steps read,
// the pen moved one pixel at a time through plotPixel, which tests every
// pixel against the frame on its own. Nothing is skipped or merged, so a line
// from far outside the frame is walked over its whole length. The program's
// walks skip the tests inside the frame, skip the off-frame part of a line
// and pair up the two directions of an edge; they must set the same pixels
// in the same order and leave the pen alike.
//
// Our choices where the rules leave room: the end points the tests give lie
// within the 16-bit range, so every difference and doubled error term fits
// 32 bits; and the pixels that plotPixel sets are also written down in order,
// so that tests can compare lists, not only frames.

#include <cstdint>
#include <vector>

namespace tervok::testing::plain {

struct Pixel {
    std::int32_t x, y;
    bool operator==(const Pixel&) const = default;
    auto operator<=>(const Pixel&) const = default;
};

struct PlainLines {
    std::int32_t lineX0 = 0, lineY0 = 0, lineX1 = 0, lineY1 = 0;
    std::int32_t plotX = 0, plotY = 0;
    std::uint8_t lineColour = 0;
    std::uint8_t* frame = nullptr;     // 320 × 200, or none
    std::vector<Pixel>* set = nullptr; // the pixels set, in order, or none

    void setEnds(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        lineX0 = x0;
        lineY0 = y0;
        lineX1 = x1;
        lineY1 = y1;
    }

    void plotPixel() {
        if (plotX < 0 || plotX > 319 || plotY < 0 || plotY > 199)
            return;
        if (frame != nullptr)
            frame[plotY * 320 + plotX] = lineColour;
        if (set != nullptr)
            set->push_back({plotX, plotY});
    }

    void drawLine() {
        // 1.
        plotX = lineX0;
        plotY = lineY0;
        // 2.
        std::int32_t dx = lineX1 - lineX0, stepX = 1;
        if (dx < 0) {
            dx = -dx;
            stepX = -1;
        }
        // 3.
        std::int32_t dy = lineY1 - lineY0, stepY = 1;
        // 4. Horizontal.
        if (dy == 0) {
            for (std::int32_t n = 0; n < dx; ++n) {
                plotPixel();
                plotX += stepX;
            }
            return;
        }
        // 5.
        if (dy < 0) {
            dy = -dy;
            stepY = -1;
        }
        // 6. Vertical.
        if (dx == 0) {
            for (std::int32_t n = 0; n < dy; ++n) {
                plotPixel();
                plotY += stepY;
            }
            return;
        }
        // 7. Steep, the exact diagonal included.
        if (dy >= dx) {
            std::int32_t e = 2 * dx - dy;
            plotPixel();
            for (std::int32_t n = 0; n < dy; ++n) {
                if (e < 0) {
                    e = e + 2 * dx;
                } else {
                    e = e + 2 * (dx - dy);
                    plotX += stepX;
                }
                plotY += stepY;
                plotPixel();
            }
            return;
        }
        // 8. Flat.
        std::int32_t e = 2 * dy - dx;
        plotPixel();
        for (std::int32_t n = 0; n < dx; ++n) {
            if (e < 0) {
                e = e + 2 * dy;
            } else {
                e = e + 2 * (dy - dx);
                plotY += stepY;
            }
            plotX += stepX;
            plotPixel();
        }
    }
};

// drawLine from (x0, y0) to (x1, y1) in one colour on a frame.
inline void drawLine(std::uint8_t* frame, std::uint8_t colour, std::int32_t x0, std::int32_t y0,
                         std::int32_t x1, std::int32_t y1) {
    PlainLines lines;
    lines.frame = frame;
    lines.lineColour = colour;
    lines.setEnds(x0, y0, x1, y1);
    lines.drawLine();
}

// The pixels drawLine sets from (x0, y0) to (x1, y1), in order.
inline std::vector<Pixel> pixelsOfLine(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                       std::int32_t y1) {
    std::vector<Pixel> set;
    PlainLines lines;
    lines.set = &set;
    lines.setEnds(x0, y0, x1, y1);
    lines.drawLine();
    return set;
}

} // namespace tervok::testing::plain
