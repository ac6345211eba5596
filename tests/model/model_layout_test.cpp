// Where the parts of the file lie, for any header counts.

#include "model/model_layout.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace tervok {
namespace {

// Sets only the five counts that the layout is computed from and checks the resulting offsets,
// with no file behind them. The cases go from ordinary counts through sums past 32 bits to
// products past 64.
ModelHeader counts(std::int32_t skins, std::int32_t width, std::int32_t height, std::int32_t verts,
                   std::int32_t tris) {
    ModelHeader h;
    h.Numskins = skins;
    h.Skinwidth = width;
    h.Skinheight = height;
    h.Numverts = verts;
    h.Numtris = tris;
    return h;
}

TEST(ComputeModelLayout, PlacesEachPartAfterAllSkins) {
    const ModelHeader h = counts(3, 200, 200, 141, 148);
    const ModelLayout layout = computeModelLayout(h);
    EXPECT_EQ(layout.skin, 84);
    EXPECT_EQ(layout.skinPixels, 88);
    // Each skin has four bytes ahead of its pixels, so the vertices start at 84 + 12 + 120000 =
    // 120096, the triangles at 121788, the frames at 124156, and the first frame ends at 124748.
    EXPECT_EQ(layout.skinVertices, 84 + 3 * 4 + 3 * 40000);
    EXPECT_EQ(layout.triangles, layout.skinVertices + 12 * 141);
    EXPECT_EQ(layout.frames, layout.triangles + 16 * 148);
    EXPECT_EQ(firstFrameEnd(layout, h), layout.frames + 28 + 4 * 141);
}

TEST(ComputeModelLayout, LargeCountsNeedSixtyFourBits) {
    // 320 × 2^31−1 bytes of skin: past 32 bits, exact in 64.
    const ModelHeader h = counts(1, 320, std::numeric_limits<std::int32_t>::max(), 1, 1);
    const ModelLayout layout = computeModelLayout(h);
    EXPECT_EQ(layout.skinVertices, 88 + 320 * std::int64_t(2147483647));
    EXPECT_EQ(layout.frames, layout.skinVertices + 12 + 16);
}

TEST(ComputeModelLayout, CountsPastSixtyFourBitsStickFarPastAnyFile) {
    constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();
    const ModelHeader h = counts(Most, Most, Most, Most, Most);
    const ModelLayout layout = computeModelLayout(h);
    // The cube of 2^31−1 is near 2^93. The sum must stay at the maximum through the later
    // additions too: a wrapped, negative end would pass for one inside the file.
    EXPECT_EQ(layout.skinVertices, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(firstFrameEnd(layout, h), std::numeric_limits<std::int64_t>::max());
}

} // namespace
} // namespace tervok
