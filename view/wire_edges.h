#pragma once
// The wireframe's edges, gathered once for a model. Almost every edge of a
// closed model belongs to two triangles that run along it in opposite
// directions, and the wireframe draws it once for each. The pixels of both
// directions can be had from one walk, so the list pairs such edges up and
// the wireframe walks each pair once. The list is made again whenever the
// triangle records differ from those it was made from.

#include <cstdint>

#include "model/records.h"
#include "view/table_room.h"
#include "view/screen_triangles.h"

namespace tervok {

struct WireEdge {
    std::int16_t from, to; // vertex numbers
};

inline constexpr int WireEdgeCapacity = 3 * ScreenTriangleCapacity;

struct WireEdges {
    // What the list was made from: these triangle records, over this many
    // vertices. No list is made yet while numtris is negative.
    std::int32_t numtris = -1;
    std::int32_t vertexCount = -1;
    // Room for the original's 600 triangles, or at start-up for the model's
    // count (makeRoomForTriangles).
    TableRoom<std::uint8_t> records{MaxTriangles * TriangleBytes};
    // First the edges the model has in both directions, then those it has in
    // one; each once, whatever number of triangles share it.
    std::int16_t count = 0;
    std::int16_t bothWaysCount = 0;
    TableRoom<WireEdge> edges{3 * MaxTriangles};
    // Room for making the list, held here rather than on the stack.
    TableRoom<std::uint32_t> keys{3 * MaxTriangles};
    TableRoom<WireEdge> oneWay{3 * MaxTriangles};
};

// Room for the edges of `triangles` triangles; false where the memory cannot
// be had.
bool makeRoomForTriangles(WireEdges& edges, int triangles);

// Makes the list for numtris triangle records over vertexCount vertices,
// unless it is already made for exactly these. Gives false, leaving the list
// unusable, for more records than it can hold or more vertices than a view
// holds.
bool prepareWireEdges(WireEdges& edges, const std::uint8_t* records, std::int32_t numtris,
                      std::int32_t vertexCount);

} // namespace tervok
