// The header parse: every field from its own offset.

#include "model/model_header.h"

#include <gtest/gtest.h>

#include "tests/model/model_fixture.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

// Builds a model file in memory from a description, runs it through the fixture's header parse and
// compares the result field by field. Each field gets a value no other field has, so two swapped
// offsets cannot cancel out, and the fractions are exact in binary, so plain equality holds for
// them.
TEST(ParseModelHeader, CopiesEveryFieldFromItsOffset) {
    MdlDescription d = simpleModel(16, 8);
    d.id = 0x4F504449;
    d.version = -6;
    d.scale = {0.25f, 1.5f, -2.0f};
    d.origin = {-3.5f, 4.0f, 5.25f};
    d.radius = 77.5f;
    d.offset = {6.0f, -7.0f, 8.5f};
    d.numFrames = 198;
    d.unknown = 0x12345678;
    d.numVerts = 9;
    d.numTris = 11;
    d.skinGroups = {0, 0};
    // The description sets no skin count: the 2 expected in Numskins comes from this second entry.
    d.skins.push_back(d.skins[0]);
    auto model = testing::modelFromBytes(buildMdl(d));
    const ModelHeader& h = model->header;

    EXPECT_EQ(h.ID, 0x4F504449);
    EXPECT_EQ(h.Version, -6);
    EXPECT_EQ(h.Scalex, 0.25f);
    EXPECT_EQ(h.Scaley, 1.5f);
    EXPECT_EQ(h.Scalez, -2.0f);
    EXPECT_EQ(h.Originx, -3.5f);
    EXPECT_EQ(h.Originy, 4.0f);
    EXPECT_EQ(h.Originz, 5.25f);
    EXPECT_EQ(h.Radius, 77.5f);
    EXPECT_EQ(h.Offsetx, 6.0f);
    EXPECT_EQ(h.Offsety, -7.0f);
    EXPECT_EQ(h.Offsetz, 8.5f);
    EXPECT_EQ(h.Numskins, 2);
    EXPECT_EQ(h.Skinwidth, 16);
    EXPECT_EQ(h.Skinheight, 8);
    EXPECT_EQ(h.Numverts, 9);
    EXPECT_EQ(h.Numtris, 11);
    EXPECT_EQ(h.Numframes, 198);
    EXPECT_EQ(h.Unknown, 0x12345678);
}

} // namespace
} // namespace tervok
