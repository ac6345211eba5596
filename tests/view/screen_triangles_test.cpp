// The triangle list: corners from the view array, skin coordinates with the
// seam offset, and the winding value that the back-face test reads.

#include "view/screen_triangles.h"

#include <memory>

#include <gtest/gtest.h>

#include "tests/view/view_fixtures.h"

namespace tervok {
namespace {

// Checks the two steps between projected vertices and the rasterizer: the winding value of a
// triangle, and the list that joins projected corners with skin coordinates. The winding tests
// build triangles by hand from x and y alone. The list tests load a small seam model, build the
// list over the same four projected vertices and compare corner by corner through expectTriangle.
// Skin widths 296 and 295 give seam offsets of 148 and 147.
ScreenTriangle corners(int x0, int y0, int x1, int y1, int x2, int y2) {
    ScreenTriangle t{};
    t.corner[0].x = static_cast<std::int16_t>(x0);
    t.corner[0].y = static_cast<std::int16_t>(y0);
    t.corner[1].x = static_cast<std::int16_t>(x1);
    t.corner[1].y = static_cast<std::int16_t>(y1);
    t.corner[2].x = static_cast<std::int16_t>(x2);
    t.corner[2].y = static_cast<std::int16_t>(y2);
    return t;
}

TEST(WindingValue, WorkedCornerSets) {
    const struct {
        ScreenTriangle triangle;
        // The value equals (y1 - y0)(x2 - x0) - (x1 - x0)(y2 - y0), kept to 32 bits. For (0, 0),
        // (200, 0), (0, 200) that is 0 - 200 × 200 = -40000, and swapping the last two corners
        // flips the sign.
        std::int32_t w;
    } cases[] = {
        {corners(0, 0, 1, 0, 0, 1), -1},
        {corners(0, 0, 0, 1, 1, 0), 1},
        {corners(0, 0, 1, 1, 2, 2), 0},
        {corners(0, 0, 200, 0, 0, 200), -40000},
        {corners(0, 0, 0, 200, 200, 0), 40000},
        {corners(5, 7, 5, 7, 5, 7), 0},
        // 65535 × 65535 wraps in 32 bits to -131071.
        {corners(-32768, -32768, 32767, 32767, 32767, -32768), -131071},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windingValue(c.triangle), c.w);
}

TEST(WindingValue, DepthPlaysNoPart) {
    ScreenTriangle t = corners(0, 0, 1, 0, 0, 1);
    t.corner[0].z = -500;
    t.corner[2].z = 32767;
    EXPECT_EQ(windingValue(t), -1);
}

// Four skin vertices: seam, plain, seam marked 32, seam with a large s.
MdlDescription seamModel(std::int32_t skinWidth) {
    MdlDescription d = simpleModel(skinWidth, 2);
    // Each entry is the seam mark, s and t. The mark 32 shows that a value other than 1 also
    // counts as on the seam.
    d.skinVertices = {{1, 10, 5}, {0, 10, 6}, {32, 10, 7}, {1, 32767, 70000}};
    // A facesFront of 0 or 2 gets the offset and 1 does not. The last triangle starts at vertex 3
    // to reach the sums that wrap.
    d.triangles = {{0, {0, 1, 2}}, {1, {0, 1, 2}}, {2, {0, 1, 2}}, {0, {3, 0, 1}}};
    return d;
}

ViewVertexArray fourVertices() {
    ViewVertexArray a;
    a.count = 4;
    a.vertices[0] = {100, 50, 300};
    a.vertices[1] = {-20, 400, 7};
    a.vertices[2] = {9, 9, -9};
    a.vertices[3] = {32767, -32768, 101};
    return a;
}

struct ExpectedCorner {
    int vertex;
    std::int16_t s, t;
};

void expectTriangle(const ScreenTriangle& got, const ViewVertexArray& array,
                    const ExpectedCorner (&want)[3]) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const ViewVertex& v = array.vertices[want[k].vertex];
        EXPECT_EQ(got.corner[k].x, v.x);
        EXPECT_EQ(got.corner[k].y, v.y);
        EXPECT_EQ(got.corner[k].z, v.z);
        EXPECT_EQ(got.corner[k].s, want[k].s);
        EXPECT_EQ(got.corner[k].t, want[k].t);
    }
}

TEST(BuildScreenTriangles, SeamOffsetForBackFacesOnTheSeam) {
    auto model = testing::loadModel(seamModel(296));
    const ViewVertexArray array = fourVertices();
    auto list = std::make_unique<ScreenTriangleList>();
    buildScreenTriangles(*list, array, *model);
    ASSERT_EQ(list->count, 4);
    {
        SCOPED_TRACE("facesFront 0");
        expectTriangle(list->triangles[0], array, {{0, 158, 5}, {1, 10, 6}, {2, 158, 7}});
    }
    {
        SCOPED_TRACE("facesFront 1");
        expectTriangle(list->triangles[1], array, {{0, 10, 5}, {1, 10, 6}, {2, 10, 7}});
    }
    {
        SCOPED_TRACE("facesFront 2");
        expectTriangle(list->triangles[2], array, {{0, 158, 5}, {1, 10, 6}, {2, 158, 7}});
    }
    {
        // 32767 + 148 and t = 70000 keep their low 16 bits.
        SCOPED_TRACE("wrapping sums");
        expectTriangle(list->triangles[3], array, {{3, -32621, 4464}, {0, 158, 5}, {1, 10, 6}});
    }
}

TEST(BuildScreenTriangles, OddSkinWidthRoundsTheOffsetDown) {
    auto model = testing::loadModel(seamModel(295));
    const ViewVertexArray array = fourVertices();
    auto list = std::make_unique<ScreenTriangleList>();
    buildScreenTriangles(*list, array, *model);
    EXPECT_EQ(list->triangles[0].corner[0].s, 157);
    EXPECT_EQ(list->triangles[1].corner[0].s, 10);
}

TEST(BuildScreenTriangles, TriangleNamingAMissingVertexIsNeverDrawable) {
    MdlDescription d = seamModel(296);
    // With four vertices, 4 is the first index past the end and -1 lies before the start.
    // loadModel does not run checkModel, so both reach buildScreenTriangles.
    d.triangles = {{1, {0, 1, 4}}, {1, {-1, 1, 2}}, {1, {0, 1, 2}}};
    auto model = testing::loadModel(d);
    const ViewVertexArray array = fourVertices();
    auto list = std::make_unique<ScreenTriangleList>();
    buildScreenTriangles(*list, array, *model);
    ASSERT_EQ(list->count, 3);
    for (int i = 0; i < 2; ++i) {
        // Depth 0 at corner 0: the near test throws it away.
        EXPECT_LE(list->triangles[i].corner[0].z, 100) << i;
        EXPECT_EQ(windingValue(list->triangles[i]), 0) << i;
    }
    // The triangles with missing vertices keep their places, so the good one is still at its model
    // index, 2.
    expectTriangle(list->triangles[2], array, {{0, 10, 5}, {1, 10, 6}, {2, 10, 7}});
}

} // namespace
} // namespace tervok
