/*
 * Turns the counts in a model header into byte offsets by walking the file in order: skins, skin
 * vertices, triangles, then the first frame, each offset built on the one before. The arithmetic
 * saturates, so a huge count cannot wrap round to a small, plausible offset. Where the first frame
 * is a group, only its vertex offset moves.
 */
#include "model/model_layout.h"

#include <limits>

#include "model/records.h"

namespace tervok {
namespace {

constexpr std::int64_t Highest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Lowest = std::numeric_limits<std::int64_t>::min();

} // namespace

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Only operands of the same sign can overflow, so the sign of b tells which end was
        // passed.
        return b > 0 ? Highest : Lowest;
    }
    return sum;
}

std::int64_t saturatingMultiply(std::int64_t a, std::int64_t b) {
    std::int64_t product;
    if (__builtin_mul_overflow(a, b, &product)) {
        // A product that overflows has no zero factor, so differing signs alone mean it fell below
        // the range.
        return (a < 0) != (b < 0) ? Lowest : Highest;
    }
    return product;
}

ModelLayout computeModelLayout(const ModelHeader& header) {
    ModelLayout layout;
    layout.skin = FirstSkinRecord;
    layout.skinPixels = FirstSkinPixels;
    const std::int64_t skinBytes = saturatingMultiply(header.Skinwidth, header.Skinheight);
    layout.skinVertices = saturatingAdd(
        saturatingAdd(layout.skin, saturatingMultiply(SkinTypeBytes, header.Numskins)),
        saturatingMultiply(header.Numskins, skinBytes));
    layout.triangles =
        saturatingAdd(layout.skinVertices, saturatingMultiply(SkinVertexBytes, header.Numverts));
    layout.frames =
        saturatingAdd(layout.triangles, saturatingMultiply(TriangleBytes, header.Numtris));
    layout.frameVertices = saturatingAdd(layout.frames, FrameHeaderBytes);
    return layout;
}

void placeFrameGroupVertices(ModelLayout& layout, std::int32_t pictures) {
    // Replaces the single-frame offset from computeModelLayout: with 3 pictures the vertices start
    // 40 + 3 * 4 = 52 bytes into the record.
    layout.frameVertices =
        saturatingAdd(saturatingAdd(layout.frames, FrameGroupHeaderBytes),
                      saturatingMultiply(FrameIntervalBytes, pictures));
}

ModelLayout locateModel(const ModelHeader& header, const std::uint8_t* bytes, bool frameGroups) {
    ModelLayout layout = computeModelLayout(header);
    if (frameGroups && readInt32(bytes + layout.frames) != 0) {
        placeFrameGroupVertices(layout, readInt32(bytes + layout.frames + FrameTypeBytes));
    }
    return layout;
}

std::int64_t firstFrameEnd(const ModelLayout& layout, const ModelHeader& header) {
    return saturatingAdd(layout.frameVertices,
                         saturatingMultiply(FrameVertexBytes, header.Numverts));
}

} // namespace tervok
