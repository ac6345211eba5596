#include "model/model_layout.h"

#include <limits>

#include "model/records.h"

namespace tervok {
namespace {

// A header may hold any counts. Sums and products that would leave the 64-bit
// range stick at its ends instead, so that such a layout still compares as
// lying far past any file and is refused.
constexpr std::int64_t Highest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Lowest = std::numeric_limits<std::int64_t>::min();

std::int64_t add(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? Highest : Lowest;
    }
    return sum;
}

std::int64_t multiply(std::int64_t a, std::int64_t b) {
    std::int64_t product;
    if (__builtin_mul_overflow(a, b, &product)) {
        return (a < 0) != (b < 0) ? Lowest : Highest;
    }
    return product;
}

} // namespace

ModelLayout computeModelLayout(const ModelHeader& header) {
    ModelLayout layout;
    layout.skin = FirstSkinRecord;
    layout.skinPixels = FirstSkinPixels;
    const std::int64_t skinBytes = multiply(header.Skinwidth, header.Skinheight);
    layout.skinVertices =
        add(add(layout.skin, multiply(SkinTypeBytes, header.Numskins)), multiply(header.Numskins, skinBytes));
    layout.triangles = add(layout.skinVertices, multiply(SkinVertexBytes, header.Numverts));
    layout.frames = add(layout.triangles, multiply(TriangleBytes, header.Numtris));
    return layout;
}

std::int64_t firstFrameEnd(const ModelLayout& layout, const ModelHeader& header) {
    return add(add(layout.frames, FrameHeaderBytes), multiply(FrameVertexBytes, header.Numverts));
}

} // namespace tervok
