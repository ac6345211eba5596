#pragma once
// Triangles ready for drawing: screen corners paired with skin coordinates.

#include <cstdint>

#include "model/model.h"
#include "model/model_checks.h"
#include "view/transform.h"

namespace tervok {

struct ScreenCorner {
    std::int16_t x, y, z, s, t;
};
struct ScreenTriangle {
    ScreenCorner corner[3];
};
static_assert(sizeof(ScreenTriangle) == 30);

// The most triangles a list can be given room for, under --large too: the
// start-up checks refuse a model with more.
inline constexpr int ScreenTriangleCapacity = LargeLimits.maxTriangles;

struct ScreenTriangleList {
    std::int16_t count = 0;
    // Room for the original's 600, or at start-up for the model's count.
    TableRoom<ScreenTriangle> triangles{MaxTriangles};
};

// Fills Numtris records in file order, with the seam offset for back faces.
void buildScreenTriangles(ScreenTriangleList& list, const ViewVertexArray& array,
                          const Model& model);
// The screen-space cross product of the corners; above 0 faces away.
std::int32_t windingValue(const ScreenTriangle& triangle);

} // namespace tervok
