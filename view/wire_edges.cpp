/*
 * Turns a model's triangle records into a list of distinct edges, so that an edge shared by
 * several triangles is listed once. prepareWireEdges keeps a copy of the records it last used and
 * rebuilds the list only when their bytes or either count differ. A rebuild packs each triangle
 * side into an integer key, sorts the keys and merges equal vertex pairs. makeRoomForTriangles has
 * to come first for a larger model, as growing a table drops its contents.
 */
#include "view/wire_edges.h"

#include <algorithm>
#include <cstring>

namespace tervok {
namespace {

bool namesVertices(const Triangle& tri, std::int32_t vertexCount) {
    for (std::int32_t v : tri.vertex) {
        if (v < 0 || v >= vertexCount)
            return false;
    }
    return true;
}

// An edge as a sortable number: the lower and higher vertex number, then
// whether it runs from the higher to the lower. Vertex numbers are below 4096.
constexpr int VertexBits = 12;
static_assert(ViewVertexCapacity <= (1 << VertexBits));

// From 5 to 2 gives 2 << 13 | 5 << 1 | 1 = 16395, and from 2 to 5 gives 16394.
std::uint32_t edgeKey(std::int32_t from, std::int32_t to) {
    const auto low = static_cast<std::uint32_t>(std::min(from, to));
    const auto high = static_cast<std::uint32_t>(std::max(from, to));
    return low << (VertexBits + 1) | high << 1 | (from > to ? 1u : 0u);
}

WireEdge edgeOf(std::uint32_t key) {
    const auto low = static_cast<std::int16_t>(key >> (VertexBits + 1));
    const auto high = static_cast<std::int16_t>((key >> 1) & ((1u << VertexBits) - 1));
    return (key & 1u) != 0 ? WireEdge{high, low} : WireEdge{low, high};
}

void makeList(WireEdges& w, const std::uint8_t* records, std::int32_t numtris,
              std::int32_t vertexCount) {
    std::uint32_t* keys = w.keys.data();
    int n = 0;
    for (std::int32_t i = 0; i < numtris; ++i) {
        const Triangle tri = readTriangle(records + i * TriangleBytes);
        // One bad vertex number drops the whole triangle; the key has only 12 bits for each
        // number.
        if (!namesVertices(tri, vertexCount))
            continue;
        for (int k = 0; k < 3; ++k) {
            const std::int32_t from = tri.vertex[k], to = tri.vertex[(k + 1) % 3];
            // From a vertex to itself no pixel is drawn.
            if (from != to)
                keys[n++] = edgeKey(from, to);
        }
    }
    std::sort(keys, keys + n);
    // Both directions of an edge sort next to each other, the lower first.
    WireEdge* oneWay = w.oneWay.data();
    int both = 0, single = 0;
    for (int i = 0; i < n;) {
        const std::uint32_t pair = keys[i] >> 1;
        bool forward = false, backward = false;
        // Repeats of a direction only set the same flag again, so duplicates collapse here.
        for (; i < n && keys[i] >> 1 == pair; ++i) {
            ((keys[i] & 1u) != 0 ? backward : forward) = true;
        }
        if (forward && backward) {
            w.edges[both++] = edgeOf(pair << 1);
        } else {
            oneWay[single++] = edgeOf(pair << 1 | (backward ? 1u : 0u));
        }
    }
    // Edges run both ways fill the front, bothWaysCount of them, and the one-way edges follow up
    // to count.
    std::copy(oneWay, oneWay + single, w.edges.data() + both);
    w.bothWaysCount = static_cast<std::int16_t>(both);
    w.count = static_cast<std::int16_t>(both + single);
}

} // namespace

bool makeRoomForTriangles(WireEdges& w, int triangles) {
    return w.records.makeRoom(triangles * TriangleBytes) && w.edges.makeRoom(3 * triangles) &&
           w.keys.makeRoom(3 * triangles) && w.oneWay.makeRoom(3 * triangles);
}

bool prepareWireEdges(WireEdges& w, const std::uint8_t* records, std::int32_t numtris,
                      std::int32_t vertexCount) {
    if (numtris < 0 || numtris > w.records.capacity() / TriangleBytes || vertexCount < 0 ||
        vertexCount > ViewVertexCapacity) {
        // No accepted numtris is -1, so the next valid call cannot match the kept records and
        // rebuilds.
        w.numtris = -1;
        return false;
    }
    const auto bytes = static_cast<std::size_t>(numtris) * TriangleBytes;
    // Contents are compared, not the pointer, so records changed in place are noticed.
    if (w.numtris == numtris && w.vertexCount == vertexCount &&
        std::memcmp(w.records.data(), records, bytes) == 0) {
        return true;
    }
    std::memcpy(w.records.data(), records, bytes);
    w.numtris = numtris;
    w.vertexCount = vertexCount;
    makeList(w, records, numtris, vertexCount);
    return true;
}

} // namespace tervok
