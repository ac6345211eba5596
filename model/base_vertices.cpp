#include "model/base_vertices.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace tervok {
namespace {

// What the processor's truncating conversion gives for a value it cannot
// represent (too large, or not a number): the lowest 32-bit integer.
constexpr std::int32_t IntegerIndefinite = std::numeric_limits<std::int32_t>::min();

// From 2^30 on, the float32 value times 4 is at least 2^32, beyond any 32-bit
// integer; such sums are settled before the conversion to float32, which
// would otherwise be undefined for values past the float32 range.
constexpr double FloatSafeLimit = 1073741824.0;

std::int32_t truncateToInt32(float value) {
    // NaN fails both comparisons.
    if (value >= -2147483648.0f && value < 2147483648.0f) {
        return static_cast<std::int32_t>(value);
    }
    return IntegerIndefinite;
}

} // namespace

std::int16_t decodeCoordinate(std::uint8_t byte, float scale, float origin, float offset) {
    const double sum = static_cast<double>(byte) * static_cast<double>(scale) +
                       (static_cast<double>(offset) + static_cast<double>(origin));
    std::int32_t whole = IntegerIndefinite;
    if (std::fabs(sum) < FloatSafeLimit) {
        const float rounded = static_cast<float>(sum);
        whole = truncateToInt32(rounded * 4.0f);
    }
    return static_cast<std::int16_t>(whole);
}

void decodeBaseVertices(const ModelImage& image, const ModelHeader& header, ModelLayout& layout,
                        BaseVertex* baseVertexStore) {
    // The start-up checks have made sure these vertices lie inside the file.
    layout = locateModel(header, image.bytes, image.limits.firstFrameGroup);
    const std::uint8_t* vertex = image.bytes + layout.frameVertices;
    for (std::int32_t i = 0; i < header.Numverts; ++i, vertex += FrameVertexBytes) {
        baseVertexStore[i].x =
            decodeCoordinate(vertex[0], header.Scalex, header.Originx, header.Offsetx);
        baseVertexStore[i].y =
            decodeCoordinate(vertex[1], header.Scaley, header.Originy, header.Offsety);
        baseVertexStore[i].z =
            decodeCoordinate(vertex[2], header.Scalez, header.Originz, header.Offsetz);
    }
}

} // namespace tervok
