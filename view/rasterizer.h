#pragma once
// The scan-line texture rasterizer: one triangle of screen and skin corners,
// filled from the first skin, clipped to the frame.

#include <algorithm>
#include <cstdint>

#include "view/coverage.h"

namespace tervok {

struct RasterCorner {
    std::int16_t x, y, s, t;
};

struct RasterCorners {
    RasterCorner slot[4]; // the caller fills 0..2; scanEdges copies 0 into 3
};

// An edge-table x of this value marks its slot as empty.
inline constexpr std::int16_t EmptyMark = -1600;
inline constexpr int EdgeRows = 200;

struct EdgeSlot {
    std::int16_t x = EmptyMark, s = EmptyMark, t = EmptyMark;
};
struct EdgeRow {
    EdgeSlot left, right; // in the order they are filled, not their places on screen
    // Whether any crossing reached the right slot. A row whose right slot was
    // never filled draws nothing; a real crossing at x -1600 there still draws.
    bool rightFilled = false;
};

// For each screen row, the two places where the triangle's edges cross it:
// x in whole pixels, s and t in 1/128 texel.
struct EdgeTable {
    EdgeRow rows[EdgeRows];
    // Every row outside firstRow..lastRow is empty, all six values at the mark
    // (a default-constructed table is empty throughout). Keeping this range
    // lets a triangle reset and scan only the rows it touched instead of all
    // 200; each edge walk widens it.
    std::int16_t firstRow = EdgeRows;
    std::int16_t lastRow = -1;
};

struct RasterState {
    RasterCorners corners{};
    EdgeTable edges;
};

// The skin that texels come from: rows of `width` bytes.
struct SkinSource {
    const std::uint8_t* pixels;
    std::int32_t width;
};

// A span's step of s or t a pixel: the 16-bit difference across the span
// over its width (at least 1), truncated toward zero, wrapped to 16 bits.
std::int16_t spanStep(std::int16_t difference, std::int16_t width);

// Resets the table, closes the corner loop (slot 3 := slot 0) and walks the
// edges (0, 1), (1, 2), (2, 3).
void scanEdges(RasterState& raster);
// Records the crossings of rows a.y + 1 .. b.y (or b.y + 1 .. a.y) inside
// rows 0..199, each into the left slot if it is empty, else into the right
// slot if that is empty, else nowhere; a horizontal edge records nothing.
void walkEdge(EdgeTable& edges, RasterCorner a, RasterCorner b);
// Draws every row holding two crossings, texel by texel, clipped to the frame.
void fillSpans(EdgeTable& edges, std::uint8_t* frame, const SkinSource& skin);
// scanEdges, then fillSpans: draws the triangle in corner slots 0..2.
void rasterizeTriangle(RasterState& raster, std::uint8_t* frame, const SkinSource& skin);
// Whether the triangle in corner slots 0..2 can reach only pixels that
// coverage holds: rasterizeUncovered would change nothing, and its edges need
// no walk. Each edge's walk records the rows below its upper corner down to
// its lower one, each crossed between the two corners' columns, unless the
// 16-bit difference of their rows or columns wraps, when it may reach any row
// and column. Every two corners share an edge, so one wraps just where the
// corners' extent is wider than 32767: such a triangle is never known hidden
// (the model is drawn only while some pixel is free).
inline bool triangleHidden(const RasterCorners& corners, const Coverage& coverage) {
    const RasterCorner* slot = corners.slot;
    const std::int32_t top = std::min({slot[0].y, slot[1].y, slot[2].y});
    const std::int32_t bottom = std::max({slot[0].y, slot[1].y, slot[2].y});
    const std::int32_t left = std::min({slot[0].x, slot[1].x, slot[2].x});
    const std::int32_t right = std::max({slot[0].x, slot[1].x, slot[2].x});
    if (bottom - top > 32767 || right - left > 32767)
        return false;
    const std::int32_t firstRow = std::max(top + 1, 0), lastRow = std::min(bottom, EdgeRows - 1);
    const std::int32_t first = std::max(left, 0), last = std::min(right, ScreenWidth - 1);
    return firstRow > lastRow || first > last || blockDrawn(coverage, firstRow, lastRow, first, last);
}
// The triangle in corner slots 0..2 drawn before the ones that will lie over
// it: only the pixels that coverage does not hold yet, every one with the
// texel rasterizeTriangle gives it; then the spans' pixels are held. Its
// rows are walked as scanEdges walks them, without the edge table.
void rasterizeUncovered(RasterState& raster, Coverage& coverage, std::uint8_t* frame,
                        const SkinSource& skin);

} // namespace tervok
