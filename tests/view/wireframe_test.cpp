// The wireframe edges, the vertex dots and the skin-vertex dots.

#include "view/wireframe.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/view/view_fixtures.h"

namespace tervok {
namespace {

using testing::describeModel;
using testing::GuardedFrame;
using testing::pixelsOf;
using testing::PixelSet;
using testing::Scene;

// One model vertex goes with each skin vertex, so triangles over this list may name 0 to 2.
const std::vector<SkinVertex> ThreeSkinVertices = {{0, 0, 0}, {0, 1, 1}, {0, 2, 2}};

// The edges of (10, 10), (20, 10), (10, 20): the row and the column each
// stop one short, the diagonal covers both ends.
PixelSet workedEdges() {
    PixelSet set;
    // This row, edge 0 to 1, leaves out its end (20, 10), and the column, edge 2 to 0, leaves out
    // (10, 10). The diagonal supplies the first corner and the row the second.
    for (int x = 10; x <= 19; ++x)
        set.insert({x, 10});
    for (int k = 0; k <= 10; ++k)
        set.insert({20 - k, 10 + k});
    for (int y = 11; y <= 20; ++y)
        set.insert({10, y});
    return set;
}

TEST(DrawWireframe, DrawsTheThreeEdgesOfEveryTriangleInRed) {
    Scene scene(describeModel(4, 4, ThreeSkinVertices, {{1, {0, 1, 2}}}),
                {{10, 10, 0}, {20, 10, 0}, {10, 20, 0}});
    GuardedFrame frame;
    drawWireframe(*scene.pipeline, frame.pixels(), scene.base.data(), *scene.model);
    EXPECT_EQ(pixelsOf(frame, WireColour), workedEdges());
    // 10 pixels of the row, 11 of the diagonal and 10 of the column, less (10, 20), which the last
    // two share. The count takes in other colours too, so nothing else may be drawn.
    EXPECT_EQ(frame.countOther(0), 30);
}

TEST(DrawWireframe, EdgesRunFromCornerToCornerInTriangleOrder) {
    // Sloped edges cover different pixels in the two directions, so the
    // pixels show P0 to P1, P1 to P2 and P2 to P0.
    Scene scene(describeModel(4, 4, ThreeSkinVertices, {{1, {0, 1, 2}}}),
                {{100, 100, 0}, {106, 103, 0}, {103, 106, 0}});
    GuardedFrame frame;
    drawWireframe(*scene.pipeline, frame.pixels(), scene.base.data(), *scene.model);
    // 7 + 4 + 7 pixels, less the three shared corners, make 15. An edge takes its sideways step
    // already at the halfway point: at x 101 the exact line from P0 to P1 is at y 100.5 and the
    // pixel is (101, 101).
    const PixelSet expected = {{100, 100}, {101, 101}, {102, 101}, {103, 102}, {104, 102},
                               {105, 103}, {106, 103}, {105, 104}, {104, 105}, {103, 106},
                               {102, 105}, {102, 104}, {101, 103}, {101, 102}, {100, 101}};
    EXPECT_EQ(pixelsOf(frame, WireColour), expected);
}

TEST(DrawWireframe, NoCullingOfBackFacesOrNearTriangles) {
    // Both windings, at depth 60, nearer than the textured drawing allows:
    // the corners project to (134, 74), (186, 74), (134, 126).
    Scene scene(describeModel(4, 4, ThreeSkinVertices, {{0, {0, 2, 1}}, {1, {1, 0, 2}}}),
                {{150, 90, -100}, {170, 90, -100}, {150, 110, -100}});
    GuardedFrame frame;
    drawWireframe(*scene.pipeline, frame.pixels(), scene.base.data(), *scene.model);
    PixelSet expected;
    // Both triangles run 1 to 0, 0 to 2 and 2 to 1, so the second covers the pixels of the first.
    // The row now goes right to left and leaves out x 134, its end.
    for (int x = 135; x <= 186; ++x)
        expected.insert({x, 74});
    for (int y = 74; y <= 125; ++y)
        expected.insert({134, y});
    for (int k = 0; k <= 52; ++k)
        expected.insert({134 + k, 126 - k});
    EXPECT_EQ(pixelsOf(frame, WireColour), expected);
    // 52 + 52 + 53 pixels, less (186, 74), which the row and the diagonal share.
    EXPECT_EQ(frame.countOther(0), 156);
}

// Vertex 3 is one past the last. The triangle naming it comes first, so the expected pixels also
// show that drawing goes on with the next triangle.
TEST(DrawWireframe, TriangleNamingAMissingVertexIsLeftOut) {
    Scene scene(describeModel(4, 4, ThreeSkinVertices, {{1, {0, 1, 3}}, {1, {0, 1, 2}}}),
                {{10, 10, 0}, {20, 10, 0}, {10, 20, 0}});
    GuardedFrame frame;
    drawWireframe(*scene.pipeline, frame.pixels(), scene.base.data(), *scene.model);
    EXPECT_EQ(pixelsOf(frame, WireColour), workedEdges());
}

// (319, 199) is the last pixel of the frame; (320, 5) lies one column too far right and (7, -1)
// one row too high. Taken as a bare offset, y * 320 + x, (320, 5) would mark (0, 6) instead.
TEST(DrawVertexDots, MarksEveryVertexOnTheFrameInWhite) {
    Scene scene(describeModel(4, 4, {{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {0, 3, 3}}, {{1, {0, 1, 2}}}),
                {{10, 10, 0}, {319, 199, 0}, {320, 5, 0}, {7, -1, 0}});
    GuardedFrame frame;
    drawVertexDots(*scene.pipeline, frame.pixels(), scene.base.data(), *scene.model);
    EXPECT_EQ(pixelsOf(frame, VertexDotColour), (PixelSet{{10, 10}, {319, 199}}));
    EXPECT_EQ(frame.countOther(0), 2);
    // Vertices off the frame lose their dots but stay in the transformed list.
    EXPECT_EQ(scene.pipeline->vertices.count, 4);
}

TEST(DrawVertexDots, DotsLieOverTheEdgesInWireframeMode) {
    Scene scene(describeModel(4, 4, ThreeSkinVertices, {{1, {0, 1, 2}}}),
                {{10, 10, 0}, {20, 10, 0}, {10, 20, 0}});
    GuardedFrame frame;
    drawWireframe(*scene.pipeline, frame.pixels(), scene.base.data(), *scene.model);
    drawVertexDots(*scene.pipeline, frame.pixels(), scene.base.data(), *scene.model);
    EXPECT_EQ(pixelsOf(frame, VertexDotColour), (PixelSet{{10, 10}, {20, 10}, {10, 20}}));
    // Of the 30 edge pixels the three corners are now white. This holds only with the dots drawn
    // after the edges.
    EXPECT_EQ(pixelsOf(frame, WireColour).size(), 27u);
}

TEST(DrawSkinVertexDots, MarksEachSkinVertexAtItsSAndT) {
    // The back-facing triangle names the seam vertex (3, 4), the pairing for which MDL texture
    // mapping shifts s by half the skin width.
    Scene scene(describeModel(4, 4,
                              {{1, 3, 4}, {0, 400, 10}, {0, 5, -1}, {0, 319, 199}, {32, 0, 0}},
                              {{0, {0, 1, 2}}}),
                {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    GuardedFrame frame;
    drawSkinVertexDots(frame.pixels(), *scene.model);
    // The seam moves nothing here.
    EXPECT_EQ(pixelsOf(frame, SkinDotColour), (PixelSet{{3, 4}, {319, 199}, {0, 0}}));
    EXPECT_EQ(frame.countOther(0), 3);
}

} // namespace
} // namespace tervok
