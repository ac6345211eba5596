#pragma once
// The walk behind drawLine, for a caller that draws many lines from values it
// holds. Handing each line over through the LineState in memory would make
// every line wait for its own end points to be stored and read back; and a
// model seen from afar has over a thousand edges of a pixel or two, for which
// the call alone would cost as much as the drawing.
//
// A line with an end outside the frame sets only the pixels of its walk that
// fall inside, and those form one unbroken run of the walk: along a line both
// coordinates only ever move one way. So the walk starts at the first of them
// and stops at the last, both found from the line's error terms, and a line
// from far outside costs the pixels it can set, not its whole length.
//
// Every walk hands its pixels, in the order drawLine sets them, to an ink: the
// frame's byte takes the colour. (The tests give an ink that writes down each
// pixel instead.)

#include <algorithm>
#include <cstdint>

#include "machine/frame.h"

namespace tervok {

// Sets the frame's bytes to one colour.
struct FrameInk {
    std::uint8_t colour;
    void operator()(std::uint8_t* at) const { *at = colour; }
    // Without a branch: a byte the line does not set takes the colour in a
    // spare byte outside the frame instead.
    void onlyIf(bool wanted, std::uint8_t* at) const {
        std::uint8_t spare = 0;
        *(wanted ? at : &spare) = colour;
    }
};

inline bool insideFrame(std::int32_t x, std::int32_t y) {
    return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
}

// The pixel primitive: one pixel of the frame in the line's colour, clipped
// on its own; the vertex dots are drawn with it.
inline void plotPixel(std::uint8_t* frame, std::int32_t x, std::int32_t y, std::uint8_t colour) {
    if (insideFrame(x, y))
        frame[y * ScreenWidth + x] = colour;
}

// A run of step numbers, first to last inclusive; empty where first > last.
struct StepRun {
    std::int64_t first, last;
    bool empty() const { return first > last; }
};

// The steps k in 0..count at which start + step × k (step ±1) lies in
// 0..limit.
inline StepRun stepsWithin(std::int64_t start, std::int32_t step, std::int32_t limit,
                           std::int64_t count) {
    const std::int64_t from = step > 0 ? -start : start - limit;
    const std::int64_t to = step > 0 ? limit - start : start;
    return {std::max<std::int64_t>(from, 0), std::min(to, count)};
}

// The walk of a sloped line read as a whole. It runs `longer` steps along one
// axis and `shorter` of them also aside; after i steps along it has moved
// floor((2·shorter·i + longer) / (2·longer)) aside, which is what the error
// term counts out step by step, and its error term is then
// 2·shorter·(i + 1) − longer − 2·longer·(that many).
struct SlopedLine {
    std::int64_t longer, shorter;

    std::int64_t asideAfter(std::int64_t i) const {
        return (2 * shorter * i + longer) / (2 * longer);
    }
    std::int32_t errorAfter(std::int64_t i) const {
        return static_cast<std::int32_t>(2 * shorter * (i + 1) - longer -
                                         2 * longer * asideAfter(i));
    }
    // The first step along at which the walk has moved at least m aside, m
    // from 0 to shorter.
    std::int64_t firstWithAside(std::int64_t m) const {
        return m <= 0 ? 0 : ceilDiv(longer * (2 * m - 1), 2 * shorter);
    }
    // The last step along at which it has moved at most m aside.
    std::int64_t lastWithAside(std::int64_t m) const {
        return m >= shorter ? longer : ceilDiv(longer * (2 * m + 1), 2 * shorter) - 1;
    }
    static std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }
};

// A sloped line's walk through the frame from the pixel at `at`, for `steps`
// steps, the error term starting at e: the drawLine walk with the pen as a
// pointer. With AlsoBack, also the pixel that the line drawn back takes where
// it steps straight and this one diagonally (at an error term of exactly 0).
template <bool AlsoBack, class Ink>
inline void walkSloped(std::uint8_t* at, Ink ink, std::int32_t e, std::int32_t steps,
                       std::int32_t shorter, std::int32_t longer, std::int32_t along,
                       std::int32_t aside) {
    ink(at);
    for (std::int32_t i = 0; i < steps; ++i) {
        if (e < 0) {
            e += 2 * shorter;
        } else {
            if constexpr (AlsoBack) {
                if (e == 0)
                    ink(at + along);
            }
            e += 2 * (shorter - longer);
            at += aside;
        }
        at += along;
        ink(at);
    }
}

// A sloped line, dx and dy both at least 1, from (x0, y0) with any ends: the
// part of its walk inside the frame. With AlsoBack, also the pixels inside
// the frame that only the line drawn back sets.
template <bool AlsoBack, class Ink>
inline void walkSlopedClipped(std::uint8_t* frame, Ink ink, std::int32_t x0, std::int32_t y0,
                              std::int32_t dx, std::int32_t dy, std::int32_t stepX,
                              std::int32_t stepY) {
    const bool steep = dy >= dx;
    const SlopedLine line{steep ? dy : dx, steep ? dx : dy};
    const std::int32_t a0 = steep ? y0 : x0, b0 = steep ? x0 : y0;
    const std::int32_t stepA = steep ? stepY : stepX, stepB = steep ? stepX : stepY;
    // The steps along at which each coordinate lies inside the frame.
    const StepRun alongIn =
        stepsWithin(a0, stepA, (steep ? ScreenHeight : ScreenWidth) - 1, line.longer);
    const StepRun asideSteps =
        stepsWithin(b0, stepB, (steep ? ScreenWidth : ScreenHeight) - 1, line.shorter);
    if (alongIn.empty() || asideSteps.empty())
        return;
    const StepRun asideIn = {line.firstWithAside(asideSteps.first),
                             line.lastWithAside(asideSteps.last)};
    const StepRun pixels = {std::max(alongIn.first, asideIn.first),
                            std::min(alongIn.last, asideIn.last)};
    auto pixelAt = [&](std::int64_t along, std::int64_t asideCount) {
        const std::int64_t a = a0 + stepA * along, b = b0 + stepB * asideCount;
        return frame + (steep ? a * ScreenWidth + b : b * ScreenWidth + a);
    };
    if constexpr (AlsoBack) {
        // The way back's own pixel of a step lies one step along from the
        // step's start, not yet aside. At a corner of the frame it can be
        // inside where a pixel of the step is not: at the step into the run
        // (its start still outside along) and at the step out of it (its end
        // already outside aside).
        const StepRun steps = {std::max(alongIn.first - 1, asideIn.first),
                               std::min(alongIn.last - 1, asideIn.last)};
        auto backPixelAt = [&](std::int64_t i) {
            if (line.errorAfter(i) == 0)
                ink(pixelAt(i + 1, line.asideAfter(i)));
        };
        if (!steps.empty() && steps.first < pixels.first)
            backPixelAt(steps.first);
        if (!pixels.empty() && steps.last >= pixels.last)
            backPixelAt(pixels.last);
    }
    if (pixels.empty())
        return;
    const std::int32_t rowStep = stepY * ScreenWidth;
    walkSloped<AlsoBack>(
        pixelAt(pixels.first, line.asideAfter(pixels.first)), ink, line.errorAfter(pixels.first),
        static_cast<std::int32_t>(pixels.last - pixels.first),
        static_cast<std::int32_t>(line.shorter), static_cast<std::int32_t>(line.longer),
        steep ? rowStep : stepX, steep ? stepX : rowStep);
}

// Pixels in a straight run from (x, y), `count` of them at most, one step
// apart along x (alongX) or y: those inside the frame.
template <class Ink>
inline void walkStraightClipped(std::uint8_t* frame, Ink ink, std::int32_t x, std::int32_t y,
                                bool alongX, std::int32_t step, std::int32_t count) {
    const std::int32_t across = alongX ? y : x;
    if (count <= 0 || across < 0 || across >= (alongX ? ScreenHeight : ScreenWidth))
        return;
    const std::int32_t start = alongX ? x : y;
    const StepRun run =
        stepsWithin(start, step, (alongX ? ScreenWidth : ScreenHeight) - 1, count - 1);
    if (run.empty())
        return;
    const std::int64_t first = start + step * run.first;
    std::uint8_t* at = frame + (alongX ? y * ScreenWidth + first : first * ScreenWidth + x);
    const std::int32_t stride = alongX ? step : step * ScreenWidth;
    for (std::int64_t k = run.first; k <= run.last; ++k, at += stride)
        ink(at);
}

// The line from (x0, y0) to (x1, y1), or with AlsoBack that line and the
// line back, ends anywhere: the pixels that fall inside the frame.
template <bool AlsoBack, class Ink>
inline void walkClipped(std::uint8_t* frame, Ink ink, std::int32_t x0, std::int32_t y0,
                        std::int32_t x1, std::int32_t y1) {
    std::int32_t dx = x1 - x0, stepX = 1;
    if (dx < 0) {
        dx = -dx;
        stepX = -1;
    }
    std::int32_t dy = y1 - y0, stepY = 1;
    if (dy < 0) {
        dy = -dy;
        stepY = -1;
    }
    // Horizontal and vertical lines leave out their end point; drawn both
    // ways, each way sets the end the other leaves out.
    const std::int32_t straightExtra = AlsoBack ? 1 : 0;
    if (dy == 0) {
        walkStraightClipped(frame, ink, x0, y0, true, stepX, dx == 0 ? 0 : dx + straightExtra);
    } else if (dx == 0) {
        walkStraightClipped(frame, ink, x0, y0, false, stepY, dy + straightExtra);
    } else {
        walkSlopedClipped<AlsoBack>(frame, ink, x0, y0, dx, dy, stepX, stepY);
    }
}

// A line whose two end points lie in the frame: every pixel lies in the
// rectangle they span, so none needs a test, and the walk steps a pointer.
// The same pixels as the clipped walk, in the same order; with AlsoBack,
// those of the line back too.
template <bool AlsoBack, class Ink>
inline void walkInside(std::uint8_t* frame, Ink ink, std::int32_t x0, std::int32_t y0,
                       std::int32_t x1, std::int32_t y1) {
    // Lines no longer than one step, the most common edges of a distant
    // model: a step across or down draws its start (both ends, drawn both
    // ways), a diagonal step both its ends, no step nothing. Taken without
    // branches.
    if (static_cast<std::uint32_t>(x1 - x0 + 1) <= 2 &&
        static_cast<std::uint32_t>(y1 - y0 + 1) <= 2) {
        const bool moves = x1 != x0 || y1 != y0;
        const bool diagonal = x1 != x0 && y1 != y0;
        ink.onlyIf(moves, frame + y0 * ScreenWidth + x0);
        ink.onlyIf(AlsoBack ? moves : diagonal, frame + y1 * ScreenWidth + x1);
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
    // Horizontal and vertical: one short of the end point, unless drawn both ways.
    const std::int32_t straightExtra = AlsoBack ? 1 : 0;
    if (dy == 0) {
        for (std::int32_t i = 0; i < dx + straightExtra; ++i, at += stepX)
            ink(at);
        return;
    }
    if (dx == 0) {
        for (std::int32_t i = 0; i < dy + straightExtra; ++i, at += stepRow)
            ink(at);
        return;
    }
    const bool steep = dy >= dx;
    const std::int32_t longer = steep ? dy : dx, shorter = steep ? dx : dy;
    walkSloped<AlsoBack>(at, ink, 2 * shorter - longer, longer, shorter, longer,
                         steep ? stepRow : stepX, steep ? stepX : stepRow);
}

// Any line, with AlsoBack also the line back: each pixel clipped to the frame.
template <bool AlsoBack, class Ink>
inline void walkAnyLine(std::uint8_t* frame, Ink ink, std::int32_t x0, std::int32_t y0,
                        std::int32_t x1, std::int32_t y1) {
    if (insideFrame(x0, y0) && insideFrame(x1, y1)) [[likely]] {
        walkInside<AlsoBack>(frame, ink, x0, y0, x1, y1);
    } else {
        walkClipped<AlsoBack>(frame, ink, x0, y0, x1, y1);
    }
}

// The pixels drawLine sets for the line from (x0, y0) to (x1, y1), each
// clipped to the frame.
template <class Ink>
inline void walkLine(std::uint8_t* frame, Ink ink, std::int32_t x0, std::int32_t y0,
                     std::int32_t x1, std::int32_t y1) {
    walkAnyLine<false>(frame, ink, x0, y0, x1, y1);
}

// The pixels of the line from (x0, y0) to (x1, y1) together with those of
// the line back, in one walk. The two directions differ only in the end
// pixel that a horizontal or vertical line leaves out, and where a sloped
// line's error term is exactly 0: there one direction steps diagonally and
// the other straight, and this walk takes both.
template <class Ink>
inline void walkBothWays(std::uint8_t* frame, Ink ink, std::int32_t x0, std::int32_t y0,
                         std::int32_t x1, std::int32_t y1) {
    walkAnyLine<true>(frame, ink, x0, y0, x1, y1);
}

} // namespace tervok
