// The whole transform against its steps taken one by one: the three rotation
// passes over the array, the offsets, the projection. The transform runs them
// vertex by vertex and eight vertices at a time, and must give every vertex
// the same 16-bit values.

#include "view/transform.h"

#include <memory>
#include <random>

#include <gtest/gtest.h>

namespace tervok {
namespace {

ViewVertexArray stepByStep(const ViewState& view, const BaseVertex* base, int count) {
    ViewVertexArray a;
    a.count = static_cast<std::int16_t>(count);
    for (int i = 0; i < count; ++i)
        a.vertices[i] = {base[i].x, base[i].y, base[i].z};
    rotateAboutX(a, view.angles[0]);
    rotateAboutY(a, view.angles[1]);
    rotateAboutZ(a, view.angles[2]);
    for (int i = 0; i < count; ++i) {
        ViewVertex& v = a.vertices[i];
        v.x = static_cast<std::int16_t>(v.x + view.panX);
        v.y = static_cast<std::int16_t>(v.y + view.panY);
        v.z = static_cast<std::int16_t>(v.z + view.depth);
    }
    projectVertices(a);
    return a;
}

TEST(TransformVertices, GivesEveryVertexTheValuesOfTheStepsOneByOne) {
    std::mt19937 random(4242);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto coordinate = [&] {
        // Mostly model-sized, some anywhere in 16 bits so that sums wrap.
        return static_cast<std::int16_t>(pick(0, 4) == 0 ? pick(-32768, 32767) : pick(-300, 300));
    };
    auto base = std::make_unique<BaseVertex[]>(ViewVertexCapacity);
    auto fast = std::make_unique<ViewVertexArray>();
    for (int n = 0; n < 400; ++n) {
        // Every count from 1 to the capacity, so that partial groups of
        // vertices at the end are covered.
        const int count = n < ViewVertexCapacity ? n + 1 : pick(1, ViewVertexCapacity);
        for (int i = 0; i < count; ++i)
            base[i] = {coordinate(), coordinate(), coordinate()};
        ViewState view;
        for (std::int16_t& angle : view.angles)
            angle = static_cast<std::int16_t>(pick(0, 1440));
        view.panX = static_cast<std::int16_t>(pick(-200, 200));
        view.panY = static_cast<std::int16_t>(pick(-200, 200));
        view.depth =
            static_cast<std::int16_t>(pick(0, 9) == 0 ? pick(-32768, 32767) : pick(0, 2000));
        transformVertices(*fast, view, base.get(), count);
        const ViewVertexArray expected = stepByStep(view, base.get(), count);
        ASSERT_EQ(fast->count, expected.count);
        for (int i = 0; i < count; ++i) {
            const ViewVertex& a = fast->vertices[i];
            const ViewVertex& b = expected.vertices[i];
            ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z)
                << "case " << n << " vertex " << i << ": (" << a.x << ", " << a.y << ", " << a.z
                << ") instead of (" << b.x << ", " << b.y << ", " << b.z << ")";
        }
    }
}

} // namespace
} // namespace tervok
