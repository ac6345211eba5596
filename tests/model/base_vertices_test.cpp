// The decode of the first frame: the rounding steps of each coordinate, and
// where decodeBaseVertices finds the frame.

#include "model/base_vertices.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/model/model_fixture.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

// One row of the table: the arguments of decodeCoordinate and the 16-bit result. The rows agree on
// (byte × scale + origin + offset) × 4, cut toward zero: for 3, 0.5, -10 and 0 that is (1.5 - 10)
// × 4 = -34.
struct DecodeCase {
    const char* what;
    std::uint8_t byte;
    float scale, origin, offset;
    std::int16_t expected;
};

constexpr float Infinity = std::numeric_limits<float>::infinity();
// std::nanf is no constexpr function, so this is const where Infinity is constexpr.
const float NotANumber = std::nanf("");

// Large results wrap in two stages. 255 × 40 × 4 = 40,800 fits 32 bits, and its low 16 bits read
// as signed are 40,800 - 65,536 = -24,736. 536870784 × 4 is 2^31 - 512, which still fits and gives
// -512; from 2^31 on, and for infinities and NaN, the result is 0.
const DecodeCase DecodeCases[] = {
    {"truncates toward zero: -1.2 gives -1", 0, 1.0f, -0.3f, 0.0f, -1},
    {"a negative product", 3, 0.5f, -10.0f, 0.0f, -34},
    {"the largest byte", 255, 2.0f, 0.0f, 0.0f, 2040},
    {"offset and origin summed first, in double", 100, 0.1f, -24.0f, 24.0f, 40},
    {"the same offset as origin alone", 100, 0.1f, 0.0f, 0.0f, 40},
    {"beyond 16 bits: 40,800 keeps its low bits", 255, 40.0f, 0.0f, 0.0f, -24736},
    {"positive truncation", 1, 0.3f, 0.0f, 0.0f, 1},
    {"just inside 32 bits keeps its low bits", 1, 536870784.0f, 0.0f, 0.0f, -512},
    {"2^31 is past the 32-bit range", 1, 536870912.0f, 0.0f, 0.0f, 0},
    {"a huge product", 255, 1e30f, 0.0f, 0.0f, 0},
    {"a huge negative product", 255, -1e30f, 0.0f, 0.0f, 0},
    {"past the float32 range", 255, std::numeric_limits<float>::max(), 0.0f, 0.0f, 0},
    {"an infinite scale", 1, Infinity, 0.0f, 0.0f, 0},
    {"a scale that is not a number", 7, NotANumber, 0.0f, 0.0f, 0},
    {"infinities that cancel", 0, 1.0f, Infinity, -Infinity, 0},
};

TEST(DecodeCoordinate, FollowsEachRoundingStep) {
    for (const DecodeCase& c : DecodeCases) {
        EXPECT_EQ(decodeCoordinate(c.byte, c.scale, c.origin, c.offset), c.expected) << c.what;
    }
}

TEST(DecodeBaseVertices, ReadsTheFirstFrameAfterAllSkins) {
    MdlDescription d = simpleModel(16, 8);
    // Three skins move everything after them; only the first is ever shown.
    d.skinGroups = {0, 0, 0};
    // The list copies d.skins[0] before the assignment replaces the vector. Each skin has to be 16
    // × 8 = 128 bytes to match the header.
    d.skins = {d.skins[0], std::vector<std::uint8_t>(128, 1), std::vector<std::uint8_t>(128, 2)};
    d.scale = {0.5f, 2.0f, 1.0f};
    d.origin = {-10.0f, 0.0f, -128.0f};
    d.offset = {0.0f, 0.0f, 28.0f};
    d.frameVertices = {{{3, 255, 0, 9}}, {{0, 1, 228, 9}}, {{20, 100, 100, 9}}, {{255, 0, 1, 9}}};
    auto model = testing::modelFromBytes(buildMdl(d));
    BaseVertex store[4];
    decodeBaseVertices(model->image, model->header, model->layout, store);

    // A 4-byte type word precedes each skin's pixels: 84 + 3 × 132 = 480.
    EXPECT_EQ(model->layout.skinVertices, 84 + 3 * (4 + 16 * 8));
    // 12 bytes for each skin vertex and 16 for each triangle: 480 + 48 + 64 = 592.
    EXPECT_EQ(model->layout.frames, model->layout.skinVertices + 12 * 4 + 16 * 4);
    // Vertex 0 has the bytes 3, 255, 0: x is (1.5 - 10) × 4 = -34, y is 510 × 4 = 2040, z is (0 -
    // 128 + 28) × 4 = -400. The fourth byte, 9, enters no coordinate.
    const BaseVertex expected[4] = {{-34, 2040, -400}, {-40, 8, 512}, {0, 800, 0}, {470, 0, -396}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(store[i].x, expected[i].x) << "vertex " << i;
        EXPECT_EQ(store[i].y, expected[i].y) << "vertex " << i;
        EXPECT_EQ(store[i].z, expected[i].z) << "vertex " << i;
    }
}

// Under --large a first frame that is a group shows its first picture: its
// vertices lie 40 + 4 × pictures bytes into the record, and the later
// pictures after them are not read.
TEST(DecodeBaseVertices, UnderLargeReadsTheFirstPictureOfAFrameGroup) {
    // Two counts show that the offset grows with the group: 44 bytes for one picture, 60 for five.
    for (int pictures : {1, 5}) {
        MdlDescription d = simpleModel(16, 8);
        d.frameType = 1;
        d.groupPictures = pictures;
        d.scale = {1, 1, 1};
        d.origin = d.offset = {0, 0, 0};
        d.frameVertices = {{{1, 2, 3, 0}}, {{4, 5, 6, 0}}, {{7, 8, 9, 0}}, {{10, 11, 12, 0}}};
        // The second picture: its box, its name and other vertices.
        d.trailer.assign(24, 0);
        // Four vertices of four bytes, all 200: one decoded from here by mistake would read 800,
        // far from the expected values.
        d.trailer.insert(d.trailer.end(), 16, 200);
        auto model = testing::modelFromBytes(buildMdl(d), "group.mdl", 0xEE);
        // Set before the decode, as a group in first place is accepted only under these limits.
        model->image.limits = LargeLimits;
        BaseVertex store[4];
        decodeBaseVertices(model->image, model->header, model->layout, store);
        EXPECT_EQ(model->layout.frameVertices, model->layout.frames + 40 + 4 * pictures);
        for (int i = 0; i < 4; ++i) {
            // The bytes count up from 1 through the vertices, so vertex 2 starts at 7 and its x is
            // 4 × 7 = 28.
            EXPECT_EQ(store[i].x, 4 * (3 * i + 1)) << pictures << " pictures, vertex " << i;
            EXPECT_EQ(store[i].y, 4 * (3 * i + 2)) << pictures << " pictures, vertex " << i;
            EXPECT_EQ(store[i].z, 4 * (3 * i + 3)) << pictures << " pictures, vertex " << i;
        }
    }
}

} // namespace
} // namespace tervok
