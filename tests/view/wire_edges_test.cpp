// The wireframe's edge list, and the wireframe drawn from it against the
// plain reading: every edge of every triangle in file order, one line each.

#include "view/wire_edges.h"

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/work_area.h"
#include "tests/view/plain_lines.h"
#include "tests/view/real_models.h"
#include "view/wireframe.h"
#include "tests/view/view_fixtures.h"

namespace tervok {
namespace {

using testing::GuardedFrame;

std::vector<std::uint8_t> recordsOf(const std::vector<Triangle>& triangles) {
    std::vector<std::uint8_t> bytes;
    for (const Triangle& t : triangles) {
        for (std::int32_t v : {t.facesFront, t.vertex[0], t.vertex[1], t.vertex[2]}) {
            for (int k = 0; k < 4; ++k)
                bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> 8 * k));
        }
    }
    return bytes;
}

bool listHas(const WireEdges& w, int first, int last, int from, int to) {
    for (int i = first; i < last; ++i) {
        if (w.edges[i].from == from && w.edges[i].to == to)
            return true;
    }
    return false;
}

// Two triangles of a square sharing the edge 1-2 in opposite directions, a
// third running two edges the same way as others, one naming a vertex the
// model lacks and one with an edge from a vertex to itself.
TEST(PrepareWireEdges, ListsEachEdgeOnceAndPairsOppositeDirections) {
    const auto records =
        recordsOf({{1, {0, 1, 2}}, {1, {2, 1, 3}}, {1, {0, 1, 3}}, {1, {0, 4, 1}}, {1, {3, 3, 0}}});
    auto w = std::make_unique<WireEdges>();
    ASSERT_TRUE(prepareWireEdges(*w, records.data(), 5, 4));
    // Both ways: 1-2 (first and second triangle) and 0-3 (third and fifth).
    // One way: 0-1 (first and third), 2-0, 3-2, and 1-3, which the second
    // and third triangle both run from 1 to 3. From 3 to itself: nothing.
    ASSERT_EQ(w->bothWaysCount, 2);
    ASSERT_EQ(w->count, 6);
    for (auto [a, b] : {std::pair{1, 2}, std::pair{0, 3}})
        EXPECT_TRUE(listHas(*w, 0, 2, a, b) || listHas(*w, 0, 2, b, a)) << a << "-" << b;
    for (auto [a, b] : {std::pair{0, 1}, std::pair{2, 0}, std::pair{3, 2}, std::pair{1, 3}})
        EXPECT_TRUE(listHas(*w, 2, 6, a, b)) << a << "-" << b;
}

TEST(PrepareWireEdges, RemakesTheListWhenRecordsOrVertexCountChange) {
    auto records = recordsOf({{1, {0, 1, 2}}, {1, {2, 1, 3}}});
    auto w = std::make_unique<WireEdges>();
    ASSERT_TRUE(prepareWireEdges(*w, records.data(), 2, 4));
    EXPECT_EQ(w->bothWaysCount, 1);
    // The second triangle turned round: now 1-2 runs the same way twice.
    records = recordsOf({{1, {0, 1, 2}}, {1, {1, 2, 3}}});
    ASSERT_TRUE(prepareWireEdges(*w, records.data(), 2, 4));
    EXPECT_EQ(w->bothWaysCount, 0);
    EXPECT_EQ(w->count, 5);
    // With three vertices the second triangle names none the model has.
    ASSERT_TRUE(prepareWireEdges(*w, records.data(), 2, 3));
    EXPECT_EQ(w->count, 3);
    EXPECT_FALSE(prepareWireEdges(*w, records.data(), ScreenTriangleCapacity + 1, 4));
    EXPECT_FALSE(prepareWireEdges(*w, records.data(), 2, ViewVertexCapacity + 1));
}

// What drawWireframe should do, read plainly: transform, then three lines per
// triangle in file order, the line state left by the last of them.
void drawPlainWireframe(ViewPipeline& p, std::uint8_t* frame, const BaseVertex* base,
                        const Model& model) {
    transformVertices(p.vertices, p.view, base, model.header.Numverts);
    const std::uint8_t* records = model.image.bytes + model.layout.triangles;
    for (int i = 0; i < model.header.Numtris; ++i) {
        const Triangle t = readTriangle(records + i * TriangleBytes);
        bool usable = true;
        for (std::int32_t v : t.vertex)
            usable = usable && v >= 0 && v < p.vertices.count;
        if (!usable)
            continue;
        for (int k = 0; k < 3; ++k) {
            const ViewVertex& a = p.vertices.vertices[t.vertex[k]];
            const ViewVertex& b = p.vertices.vertices[t.vertex[(k + 1) % 3]];
            testing::plain::drawLine(frame, WireColour, a.x, a.y, b.x, b.y);
        }
    }
}

// A random mesh: a grid of quads (every inner edge shared both ways), some
// triangles turned round or repeated, some from a vertex to itself and some
// naming vertices the model lacks; vertices mostly on screen, some far off.
struct RandomMesh {
    std::unique_ptr<Model> model;
    std::vector<BaseVertex> base;

    explicit RandomMesh(std::mt19937& random) {
        auto pick = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(random);
        };
        const int columns = pick(2, 12), rows = pick(2, 12);
        const int n = columns * rows;
        for (int i = 0; i < n; ++i) {
            const bool far = pick(0, 19) == 0;
            base.push_back({static_cast<std::int16_t>(far ? pick(-2000, 2000)
                                                          : 20 + i % columns * 25 + pick(-8, 8)),
                            static_cast<std::int16_t>(far ? pick(-2000, 2000)
                                                          : 10 + i / columns * 15 + pick(-6, 6)),
                            0});
        }
        std::vector<Triangle> triangles;
        for (int r = 0; r + 1 < rows; ++r) {
            for (int c = 0; c + 1 < columns; ++c) {
                const int v = r * columns + c;
                triangles.push_back({1, {v, v + 1, v + columns}});
                triangles.push_back({0, {v + columns, v + 1, v + columns + 1}});
            }
        }
        for (int k = pick(0, 6); k > 0; --k) {
            const Triangle t = triangles[pick(0, static_cast<int>(triangles.size()) - 1)];
            switch (pick(0, 3)) {
            case 0:
                triangles.push_back({1, {t.vertex[0], t.vertex[2], t.vertex[1]}});
                break;
            case 1:
                triangles.push_back(t);
                break;
            case 2:
                triangles.push_back({1, {t.vertex[0], t.vertex[0], t.vertex[1]}});
                break;
            default:
                triangles.push_back({1, {t.vertex[0], pick(0, 1) == 0 ? -1 : n, t.vertex[1]}});
                break;
            }
        }
        std::shuffle(triangles.begin(), triangles.end(), random);
        std::vector<SkinVertex> skinVertices(static_cast<std::size_t>(n), SkinVertex{0, 0, 0});
        model = testing::loadModel(testing::describeModel(4, 4, skinVertices, triangles));
    }
};

TEST(DrawWireframe, MatchesThePlainReadingOnRandomMeshes) {
    std::mt19937 random(31337);
    // One pipeline for all meshes, as the program keeps one: the list made
    // for one mesh must never serve the next.
    auto fast = std::make_unique<ViewPipeline>();
    for (int n = 0; n < 300; ++n) {
        RandomMesh mesh(random);
        auto plain = std::make_unique<ViewPipeline>();
        fast->view = plain->view = testing::screenAlignedView();
        GuardedFrame fastFrame, plainFrame;
        drawWireframe(*fast, fastFrame.pixels(), mesh.base.data(), *mesh.model);
        drawPlainWireframe(*plain, plainFrame.pixels(), mesh.base.data(), *mesh.model);
        ASSERT_EQ(fastFrame.bytes(), plainFrame.bytes()) << "mesh " << n;
    }
}

TEST(DrawWireframe, FollowsTrianglesChangedInPlace) {
    std::mt19937 random(99);
    RandomMesh mesh(random);
    auto fast = std::make_unique<ViewPipeline>();
    fast->view = testing::screenAlignedView();
    GuardedFrame first;
    drawWireframe(*fast, first.pixels(), mesh.base.data(), *mesh.model);
    // The first triangle's second vertex moved to another one.
    std::uint8_t* record = mesh.model->image.bytes + mesh.model->layout.triangles;
    record[8] = static_cast<std::uint8_t>((record[8] + 1) % mesh.model->header.Numverts);
    GuardedFrame fastFrame, plainFrame;
    auto plain = std::make_unique<ViewPipeline>();
    plain->view = fast->view;
    drawWireframe(*fast, fastFrame.pixels(), mesh.base.data(), *mesh.model);
    drawPlainWireframe(*plain, plainFrame.pixels(), mesh.base.data(), *mesh.model);
    EXPECT_EQ(fastFrame.bytes(), plainFrame.bytes());
    EXPECT_NE(fastFrame.bytes(), first.bytes());
}

using RealModelWireframe = testing::EachRealModel;

TEST_P(RealModelWireframe, MatchesThePlainReadingInEightyViews) {
    TERVOK_REQUIRE_SHARED_MODELS();
    const testing::RealModel real(GetParam());
    ASSERT_TRUE(real.loaded);
    auto fast = std::make_unique<ViewPipeline>();
    auto plain = std::make_unique<ViewPipeline>();
    for (const ViewState& view : testing::eightyViews()) {
        fast->view = plain->view = view;
        GuardedFrame fastFrame, plainFrame;
        drawWireframe(*fast, fastFrame.pixels(), real.base.get(), *real.model);
        drawPlainWireframe(*plain, plainFrame.pixels(), real.base.get(), *real.model);
        ASSERT_EQ(fastFrame.bytes(), plainFrame.bytes())
            << "depth " << view.depth << " angles " << view.angles[0] << ", " << view.angles[1];
    }
}

INSTANTIATE_TEST_SUITE_P(, RealModelWireframe, ::testing::ValuesIn(testing::RealModelNames),
                         testing::realModelTestName);

} // namespace
} // namespace tervok
