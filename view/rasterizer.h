#pragma once
// The scan-line texture rasterizer: one triangle of screen and skin corners,
// filled from the first skin, clipped to the frame.

#include <cstdint>

namespace tervok {

struct RasterCorner {
    std::int16_t x, y, s, t;
};

struct RasterCorners {
    RasterCorner slot[4]; // the caller fills 0..2; scanEdges copies 0 into 3
};

inline constexpr std::int16_t EmptyMark = -1600;

struct EdgeSlot {
    std::int16_t x, s, t;
};
struct EdgeRow {
    EdgeSlot left, right;
};
struct EdgeTable {
    EdgeRow rows[200];
};

struct RasterState {
    RasterCorners corners;
    EdgeTable edges;
};

// The skin that texels come from.
struct SkinSource {
    const std::uint8_t* pixels;
    std::int32_t width;
};

void scanEdges(RasterState& raster);
void walkEdge(EdgeTable& edges, RasterCorner a, RasterCorner b);
void fillSpans(EdgeTable& edges, std::uint8_t* frame, const SkinSource& skin);
void rasterizeTriangle(RasterState& raster, std::uint8_t* frame, const SkinSource& skin);

} // namespace tervok
