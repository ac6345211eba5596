#pragma once
// The walk behind drawLine, for a caller that draws many lines from values it
// holds. Handing each line over through the LineState in memory would make
// every line wait for its own end points to be stored and read back; and a
// model seen from afar has over a thousand edges of a pixel or two, for which
// the call alone would cost as much as the drawing.

#include <cstdint>

#include "platform/frame.h"

namespace tervok {

struct LinePen {
    std::int32_t x, y;
};

inline bool insideFrame(std::int32_t x, std::int32_t y) {
    return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
}

// Any line, every pixel tested against the frame on its own. Gives the pen
// where the walk left it.
LinePen walkClippedLine(std::uint8_t* frame, std::uint8_t colour, std::int32_t x0, std::int32_t y0,
                        std::int32_t x1, std::int32_t y1);

// A sloped line from the pixel at `at`, dx and dy both at least 1: both end
// points, the error term stepping diagonally at 0. With AlsoBack, also the
// pixel that the line drawn back takes where it steps straight instead.
template <bool AlsoBack>
inline void walkSlopedInside(std::uint8_t* at, std::uint8_t colour, std::int32_t dx,
                             std::int32_t dy, std::int32_t stepX, std::int32_t stepRow) {
    const bool steep = dy >= dx;
    const std::int32_t longer = steep ? dy : dx, shorter = steep ? dx : dy;
    const std::int32_t along = steep ? stepRow : stepX, aside = steep ? stepX : stepRow;
    std::int32_t e = 2 * shorter - longer;
    *at = colour;
    for (std::int32_t i = 0; i < longer; ++i) {
        if (e < 0) {
            e += 2 * shorter;
        } else {
            if constexpr (AlsoBack) {
                if (e == 0)
                    at[along] = colour;
            }
            e += 2 * (shorter - longer);
            at += aside;
        }
        at += along;
        *at = colour;
    }
}

// A line whose two end points lie in the frame: every pixel lies in the
// rectangle they span, so none needs a test, and the walk steps a pointer.
// The same pixels as the clipped walk, in the same order.
inline void walkInsideLine(std::uint8_t* frame, std::uint8_t colour, std::int32_t x0,
                           std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // Lines no longer than one step, the most common edges of a distant
    // model: a step across or down draws its start, a diagonal step both its
    // ends, no step nothing. Taken without branches, the unused stores going
    // to a byte outside the frame.
    if (static_cast<std::uint32_t>(x1 - x0 + 1) <= 2 &&
        static_cast<std::uint32_t>(y1 - y0 + 1) <= 2) {
        std::uint8_t spare = 0;
        const bool moves = x1 != x0 || y1 != y0;
        const bool diagonal = x1 != x0 && y1 != y0;
        *(moves ? frame + y0 * ScreenWidth + x0 : &spare) = colour;
        *(diagonal ? frame + y1 * ScreenWidth + x1 : &spare) = colour;
        return;
    }
    std::int32_t dx = x1 - x0, stepX = 1;
    if (dx < 0) {
        dx = -dx;
        stepX = -1;
    }
    std::int32_t dy = y1 - y0, stepRow = ScreenWidth;
    std::uint8_t* at = frame + y0 * ScreenWidth + x0;
    if (dy == 0) {
        // Horizontal: the end point itself is left out.
        for (std::int32_t i = 0; i < dx; ++i, at += stepX)
            *at = colour;
        return;
    }
    if (dy < 0) {
        dy = -dy;
        stepRow = -ScreenWidth;
    }
    if (dx == 0) {
        // Vertical: likewise one short of the end point.
        for (std::int32_t i = 0; i < dy; ++i, at += stepRow)
            *at = colour;
        return;
    }
    walkSlopedInside<false>(at, colour, dx, dy, stepX, stepRow);
}

// The pixels drawLine sets for the line from (x0, y0) to (x1, y1), each
// clipped to the frame; gives the pen where drawLine leaves it.
inline LinePen walkLine(std::uint8_t* frame, std::uint8_t colour, std::int32_t x0, std::int32_t y0,
                        std::int32_t x1, std::int32_t y1) {
    if (insideFrame(x0, y0) && insideFrame(x1, y1)) [[likely]] {
        walkInsideLine(frame, colour, x0, y0, x1, y1);
        // Every kind of line leaves the pen on its end point: sloped lines
        // end there, horizontal and vertical ones step onto it last.
        return {x1, y1};
    }
    return walkClippedLine(frame, colour, x0, y0, x1, y1);
}

// The pixels of the line from (x0, y0) to (x1, y1) together with those of
// the line back, in one walk, both end points inside the frame. The two
// directions differ only in the end pixel that a horizontal or vertical line
// leaves out, and where a sloped line's error term is exactly 0: there one
// direction steps diagonally and the other straight, and this walk takes both.
inline void walkInsideBothWays(std::uint8_t* frame, std::uint8_t colour, std::int32_t x0,
                               std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    if (static_cast<std::uint32_t>(x1 - x0 + 1) <= 2 &&
        static_cast<std::uint32_t>(y1 - y0 + 1) <= 2) {
        std::uint8_t spare = 0;
        const bool moves = x1 != x0 || y1 != y0;
        *(moves ? frame + y0 * ScreenWidth + x0 : &spare) = colour;
        *(moves ? frame + y1 * ScreenWidth + x1 : &spare) = colour;
        return;
    }
    std::int32_t dx = x1 - x0, stepX = 1;
    if (dx < 0) {
        dx = -dx;
        stepX = -1;
    }
    std::int32_t dy = y1 - y0, stepRow = ScreenWidth;
    if (dy < 0) {
        dy = -dy;
        stepRow = -ScreenWidth;
    }
    std::uint8_t* at = frame + y0 * ScreenWidth + x0;
    if (dy == 0) {
        for (std::int32_t i = 0; i <= dx; ++i, at += stepX)
            *at = colour;
        return;
    }
    if (dx == 0) {
        for (std::int32_t i = 0; i <= dy; ++i, at += stepRow)
            *at = colour;
        return;
    }
    walkSlopedInside<true>(at, colour, dx, dy, stepX, stepRow);
}

// The line from (x0, y0) to (x1, y1) and the line back, each clipped.
inline void walkBothWays(std::uint8_t* frame, std::uint8_t colour, std::int32_t x0, std::int32_t y0,
                         std::int32_t x1, std::int32_t y1) {
    if (insideFrame(x0, y0) && insideFrame(x1, y1)) [[likely]] {
        walkInsideBothWays(frame, colour, x0, y0, x1, y1);
        return;
    }
    walkClippedLine(frame, colour, x0, y0, x1, y1);
    walkClippedLine(frame, colour, x1, y1, x0, y0);
}

} // namespace tervok
