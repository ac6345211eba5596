#pragma once
// The wireframe's edges, gathered once for a model. Almost every edge of a
// closed model belongs to two triangles that run along it in opposite
// directions, and the wireframe draws it once for each. The pixels of both
// directions can be had from one walk, so the list pairs such edges up and
// the wireframe walks each pair once. The list is made again whenever the
// triangle records differ from those it was made from.

#include <cstdint>

#include "model/records.h"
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
    std::uint8_t records[ScreenTriangleCapacity * TriangleBytes] = {};
    // First the edges the model has in both directions, then those it has in
    // one; each once, whatever number of triangles share it.
    std::int16_t count = 0;
    std::int16_t bothWaysCount = 0;
    WireEdge edges[WireEdgeCapacity] = {};
    // Room for making the list, held here rather than on the stack: with
    // --large's 8,192 triangles it is 192 KB.
    std::uint32_t keys[WireEdgeCapacity] = {};
    WireEdge oneWay[WireEdgeCapacity] = {};
};

// Makes the list for numtris triangle records over vertexCount vertices,
// unless it is already made for exactly these. Gives false, leaving the list
// unusable, for more records than it can hold or more vertices than a view
// holds.
bool prepareWireEdges(WireEdges& edges, const std::uint8_t* records, std::int32_t numtris,
                      std::int32_t vertexCount);

} // namespace tervok
