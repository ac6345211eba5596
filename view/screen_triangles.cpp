#include "view/screen_triangles.h"

#include <algorithm>

#include "model/records.h"

namespace tervok {
namespace {

// A triangle naming a vertex the model does not have: all corners at the
// origin and depth 0, so the near test always throws it away.
constexpr ScreenTriangle UnusableTriangle = {};

bool isVertexNumber(std::int32_t v, const ViewVertexArray& array) {
    return v >= 0 && v < array.count;
}

// s plus the seam offset at 32 bits (wrapping, as the file's s may be any
// value), then its low 16 bits.
std::int16_t skinColumn(std::int32_t s, std::int32_t offset) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(s) +
                                     static_cast<std::uint32_t>(offset));
}

// Fills one record field by field: assembled whole and copied, the record's
// 16-bit fields were packed through vector registers and read back from the
// stack before each store had landed, which cost more than all the rest.
void buildTriangle(ScreenTriangle& out, const Triangle& tri, const ViewVertexArray& array,
                   const Model& model) {
    for (std::int32_t v : tri.vertex) {
        if (!isVertexNumber(v, array)) {
            out = UnusableTriangle;
            return;
        }
    }
    // A back face whose vertex lies on the seam takes its texels from the
    // skin's other half.
    const std::int32_t seamOffset = tri.facesFront != 1 ? model.header.Skinwidth >> 1 : 0;
    const std::uint8_t* skinVertices = model.image.bytes + model.layout.skinVertices;
    for (int k = 0; k < 3; ++k) {
        const ViewVertex& p = array.vertices[tri.vertex[k]];
        const SkinVertex sv = readSkinVertex(skinVertices + tri.vertex[k] * SkinVertexBytes);
        ScreenCorner& c = out.corner[k];
        c.x = p.x;
        c.y = p.y;
        c.z = p.z;
        c.s = skinColumn(sv.s, sv.onSeam != 0 ? seamOffset : 0);
        c.t = static_cast<std::int16_t>(sv.t);
    }
}

} // namespace

void buildScreenTriangles(ScreenTriangleList& list, const ViewVertexArray& array,
                          const Model& model) {
    // Start-up lets only 1..600 triangles through; the clamp keeps the list's
    // bounds whatever the header says.
    const int count = std::clamp(model.header.Numtris, 0, list.triangles.capacity());
    list.count = static_cast<std::int16_t>(count);
    const std::uint8_t* records = model.image.bytes + model.layout.triangles;
    for (int i = 0; i < count; ++i) {
        buildTriangle(list.triangles[i], readTriangle(records + i * TriangleBytes), array, model);
    }
}

std::int32_t windingValue(const ScreenTriangle& triangle) {
    const ScreenCorner& c0 = triangle.corner[0];
    const ScreenCorner& c1 = triangle.corner[1];
    const ScreenCorner& c2 = triangle.corner[2];
    // Exact in 64 bits, then the low 32 bits: the signed 32-bit result,
    // wrapped where far-apart corners overflow it.
    const std::int64_t w =
        std::int64_t(c1.y - c0.y) * (c2.x - c0.x) - std::int64_t(c2.y - c0.y) * (c1.x - c0.x);
    return static_cast<std::int32_t>(w);
}

} // namespace tervok
