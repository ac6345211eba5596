// The textured model: transform, triangle list, back-face and near tests,
// and the texels that reach the frame.

#include "view/textured_model.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/base_vertices.h"
#include "model/model_checks.h"
#include "tests/view/plain_rasterizer.h"
#include "tests/support/test_support.h"
#include "tests/view/view_fixtures.h"

namespace tervok {
namespace {

using testing::describeModel;
using testing::GuardedFrame;
using testing::skinValue;

// Draws small hand-made models through drawTexturedModel and checks which pixels change and which
// texels they show, then draws real models beside a plainly written version and compares whole
// frames. Scene holds the model, base vertices and pipeline, and its view maps a base vertex (x,
// y, 0) to pixel (x, y) at depth 160, so expected pixels follow directly from the vertices. The
// patterned skin has no texel of value 0, so on a frame cleared to 0 countOther(0) counts the
// drawn pixels.
struct Scene : testing::Scene {
    using testing::Scene::Scene;
    void draw(GuardedFrame& frame) {
        drawTexturedModel(*pipeline, frame.pixels(), base.data(), *model);
    }
    std::uint8_t texel(int s, int t) const {
        return model->skinPixels()[t * model->header.Skinwidth + s];
    }
};

// Screen (10, 10), (20, 10), (10, 20) with skin (0, 0), (10, 0), (0, 10).
const std::vector<BaseVertex> WorkedCorners = {{10, 10, 0}, {20, 10, 0}, {10, 20, 0}};

TEST(DrawTexturedModel, DrawsTheWorkedTriangleWithItsTexels) {
    Scene scene(describeModel(64, 16, {{0, 0, 0}, {0, 10, 0}, {0, 0, 10}}, {{1, {0, 1, 2}}}),
                WorkedCorners);
    GuardedFrame frame;
    scene.draw(frame);
    // 55 is 10 + 9 + ... + 1, which fits ten pixels on row 11 and one fewer on each row down to
    // row 20.
    EXPECT_EQ(frame.countOther(0), 55);
    // The columns fit a step of 0.9 rounded down: pixel 1 is at 0.9 and takes column 0, pixel 2 is
    // at 1.8 and takes 1, pixel 9 is at 8.1 and takes 8.
    const int columns[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(frame.at(10 + i, 11), scene.texel(columns[i], 0)) << i;
    EXPECT_EQ(frame.at(10, 20), scene.texel(0, 9));
    EXPECT_EQ(scene.pipeline->vertices.count, 3);
}

TEST(DrawTexturedModel, SkipsTrianglesThatFaceAwayButStillBuildsTheList) {
    Scene scene(describeModel(64, 16, {{0, 0, 0}, {0, 10, 0}, {0, 0, 10}},
                              {{1, {0, 2, 1}}, {1, {1, 0, 2}}}),
                WorkedCorners);
    GuardedFrame frame;
    scene.draw(frame);
    // Both triangles run the worked corners in reverse. (10, 10), (10, 20), (20, 10) has winding
    // 10 × 10 = 100, and a value above 0 is skipped.
    EXPECT_EQ(frame.countOther(0), 0);
    ASSERT_EQ(scene.pipeline->triangles.count, 2);
    EXPECT_EQ(scene.pipeline->triangles.triangles[1].corner[0].x, 20);
    EXPECT_EQ(scene.pipeline->triangles.triangles[1].corner[2].y, 20);
}

TEST(DrawTexturedModel, CornersOnOneLineGoToTheRasterizer) {
    // Winding 0 is drawn: every row of (10, 10)-(30, 30) gets two crossings.
    Scene scene(describeModel(64, 16, {{0, 0, 0}, {0, 10, 0}, {0, 0, 10}}, {{1, {0, 1, 2}}}),
                {{10, 10, 0}, {20, 20, 0}, {30, 30, 0}});
    GuardedFrame frame;
    scene.draw(frame);
    EXPECT_GT(frame.countOther(0), 0);
}

TEST(DrawTexturedModel, NearTestLooksAtTheFirstCornerOnly) {
    // Corners 1 and 2 lie behind the eye and project with divisor 1 to
    // (320, 260) and (0, 260); corner 0 sits at (160, 100).
    const MdlDescription d =
        describeModel(64, 16, {{0, 0, 0}, {0, 10, 0}, {0, 0, 10}}, {{1, {0, 1, 2}}});
    // Corner 0 is at the centre of projection, so it stays at (160, 100) whatever its depth, and
    // the winding stays at -51200, facing the viewer. Only the near test can change the outcome:
    // depth 100 is refused and 101 is drawn.
    const struct {
        std::int16_t baseZ; // depth = baseZ + 160
        bool drawn;
    } cases[] = {{-60, false}, {-59, true}, {-160, false}, {-1000, false}};
    for (const auto& c : cases) {
        Scene scene(d, {{160, 100, c.baseZ}, {161, 101, -1000}, {159, 101, -1000}});
        GuardedFrame frame;
        scene.draw(frame);
        EXPECT_EQ(frame.countOther(0) > 0, c.drawn) << "depth " << c.baseZ + 160;
        // The triangle reaches down to y 260 while the frame ends at row 199, so rows below the
        // frame must be cut off before they touch the guard.
        EXPECT_TRUE(frame.guardsIntact());
    }
}

TEST(DrawTexturedModel, BackFacesOnTheSeamTakeTheOtherHalfOfTheSkin) {
    const std::vector<SkinVertex> plain = {{1, 0, 0}, {1, 10, 0}, {1, 0, 10}};
    // Half of the 64-wide skin is 32, so the seam corners s = 0 and 10 become 32 and 42. These
    // vertices hold the sums already and carry no seam mark.
    const std::vector<SkinVertex> shifted = {{0, 32, 0}, {0, 42, 0}, {0, 32, 10}};
    Scene seam(describeModel(64, 16, plain, {{0, {0, 1, 2}}}), WorkedCorners);
    Scene front(describeModel(64, 16, plain, {{1, {0, 1, 2}}}), WorkedCorners);
    Scene moved(describeModel(64, 16, shifted, {{1, {0, 1, 2}}}), WorkedCorners);
    GuardedFrame seamFrame, frontFrame, movedFrame;
    seam.draw(seamFrame);
    front.draw(frontFrame);
    moved.draw(movedFrame);
    EXPECT_EQ(seamFrame.bytes(), movedFrame.bytes());
    // Without this the comparison above could pass on two halves that look alike. Moving s by 32
    // changes the pattern by 96 modulo 255, so the halves do differ.
    EXPECT_NE(seamFrame.bytes(), frontFrame.bytes());
}

TEST(DrawTexturedModel, LaterTrianglesCoverEarlierOnes) {
    Scene scene(
        describeModel(64, 16,
                      {{0, 0, 0}, {0, 10, 0}, {0, 0, 10}, {0, 20, 0}, {0, 30, 0}, {0, 20, 10}},
                      {{1, {0, 1, 2}}, {1, {3, 4, 5}}}),
        {{10, 10, 0}, {20, 10, 0}, {10, 20, 0}, {10, 10, 0}, {20, 10, 0}, {10, 20, 0}});
    GuardedFrame frame;
    scene.draw(frame);
    // Both triangles have the same corners and depth, so the second adds no pixels and list order
    // alone decides whose texels remain.
    EXPECT_EQ(frame.countOther(0), 55);
    EXPECT_EQ(frame.at(10, 11), scene.texel(20, 0));
    EXPECT_EQ(frame.at(10, 20), scene.texel(20, 9));
}

TEST(DrawTexturedModel, TexturesFromTheWholeOfATallSkin) {
    Scene scene(describeModel(64, 256, {{0, 0, 220}, {0, 10, 220}, {0, 0, 230}}, {{1, {0, 1, 2}}}),
                WorkedCorners);
    GuardedFrame frame;
    scene.draw(frame);
    // The expected value comes from the pattern formula, not from the model's own pixels, so a row
    // lost or misplaced on loading would show up too.
    EXPECT_EQ(frame.at(10, 11), skinValue(0, 220));
    EXPECT_EQ(frame.at(10, 20), skinValue(0, 229));
}

TEST(DrawTexturedModel, TexelsPastTheFileEndAreZero) {
    Scene scene(describeModel(320, 1, {{0, 0, 500}, {0, 10, 500}, {0, 0, 510}}, {{1, {0, 1, 2}}}),
                WorkedCorners);
    // The expected texels are 0, so the background must be something else for the drawn pixels to
    // be countable.
    GuardedFrame frame(0xEE);
    scene.draw(frame);
    // Row 500 of a 320-wide skin starts 160000 bytes after its first texel, while this skin holds
    // a single row. The triangle is still painted in full.
    EXPECT_EQ(frame.countOther(0xEE), 55);
    EXPECT_EQ(frame.at(10, 11), 0);
    EXPECT_EQ(frame.at(10, 20), 0);
}

TEST(DrawTexturedModel, SkinTooWideForTheStoreDrawsNoTexels) {
    // Start-up refuses such a width; drawing must still stay inside the store.
    Scene scene(describeModel(321, 1, {{0, 0, 500}, {0, 10, 500}, {0, 0, 510}}, {{1, {0, 1, 2}}}),
                WorkedCorners);
    GuardedFrame frame;
    scene.draw(frame);
    EXPECT_EQ(frame.countOther(0), 0);
}

// What drawTexturedModel should paint, with the rasterizer read plainly.
void drawWithPlainRasterizer(ViewPipeline& pipeline, std::uint8_t* frame, const BaseVertex* base,
                             const Model& model) {
    // The vertices must be transformed first, because buildScreenTriangles reads them from the
    // pipeline.
    transformVertices(pipeline.vertices, pipeline.view, base, model.header.Numverts);
    buildScreenTriangles(pipeline.triangles, pipeline.vertices, model);
    const SkinSource skin{model.skinPixels(), model.header.Skinwidth};
    // One PlainEdges serves the whole frame, so whatever rasterizeTriangle leaves in it is there
    // when the next triangle starts.
    testing::plain::PlainEdges edges;
    for (int i = 0; i < pipeline.triangles.count; ++i) {
        const ScreenTriangle& t = pipeline.triangles.triangles[i];
        // Winding 0 passes, so corners on one line are still rasterized. The depth of corners 1
        // and 2 is not looked at.
        if (windingValue(t) > 0 || t.corner[0].z <= 100)
            continue;
        RasterCorners corners;
        for (int k = 0; k < 3; ++k)
            corners.slot[k] = {t.corner[k].x, t.corner[k].y, t.corner[k].s, t.corner[k].t};
        testing::plain::rasterizeTriangle(edges, corners, frame, skin);
    }
}

// Real models turned and zoomed, close enough for corners to fall behind
// the eye: every frame as the plain reading paints it, nothing outside it.
TEST(DrawTexturedModel, RealModelsMatchThePlainReadingInEveryView) {
    TERVOK_REQUIRE_SHARED_MODELS();
    const char* names[] = {"armor",  "backpack", "bolt",     "eyes",    "fish",
                           "g_nail", "h_player", "teleport", "v_rock2", "zombie"};
    auto base = std::make_unique<BaseVertex[]>(6826);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string path = testing::sharedModelsDir() + "/" + name + ".mdl";
        const std::vector<std::uint8_t> bytes = readBytes(path);
        auto model = std::make_unique<Model>();
        ASSERT_TRUE(!bytes.empty() && bytes.size() <= sizeof model->image.bytes);
        std::memcpy(model->image.bytes, bytes.data(), bytes.size());
        model->image.modelFileSize = static_cast<std::int32_t>(bytes.size());
        path.copy(model->image.modelFileName, path.size());
        parseModelHeader(model->image, model->header);
        char message[256];
        // This must come before decodeBaseVertices, which reads model->layout: no other step here
        // sets the layout.
        ASSERT_EQ(checkModel(*model, message, sizeof message), nullptr) << message;
        decodeBaseVertices(model->image, model->header, model->layout, base.get());
        // Each side keeps its own pipeline through all 80 views of a model, so anything carried
        // over from one view to the next is part of the comparison.
        auto fast = std::make_unique<ViewPipeline>();
        auto plain = std::make_unique<ViewPipeline>();
        for (int depth : {1000, 300, 120, 60, 20}) {
            for (int turn = 0; turn < 1440; turn += 90) {
                fast->view.depth = plain->view.depth = static_cast<std::int16_t>(depth);
                fast->view.angles[0] = plain->view.angles[0] = static_cast<std::int16_t>(turn);
                // The remainder by 1441 keeps the angle within 0 to 1440, both ends included: turn
                // 270 gives 1890, which becomes 449.
                fast->view.angles[1] = plain->view.angles[1] =
                    static_cast<std::int16_t>((turn * 7) % 1441);
                GuardedFrame fastFrame, plainFrame;
                drawTexturedModel(*fast, fastFrame.pixels(), base.get(), *model);
                drawWithPlainRasterizer(*plain, plainFrame.pixels(), base.get(), *model);
                ASSERT_EQ(fastFrame.bytes(), plainFrame.bytes())
                    << "depth " << depth << " turn " << turn;
                // Equal bytes are not enough, since both sides could have written the same value
                // into a guard row.
                ASSERT_TRUE(fastFrame.guardsIntact());
            }
        }
    }
}

} // namespace
} // namespace tervok
