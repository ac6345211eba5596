// The whole transform against its steps taken one by one: the three rotation
// passes over the array, the offsets, the projection. The transform runs them
// eight vertices at a time where it can and vertex by vertex where it cannot;
// both ways must give every vertex the same 16-bit values.

#include "view/transform.h"

#include "tests/view/plain_transform.h"

#include <memory>
#include <random>

#include <gtest/gtest.h>

namespace tervok {
namespace {

TEST(TransformVertices, EitherPathGivesEveryVertexTheValuesOfTheStepsOneByOne) {
    std::mt19937 random(4242);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto coordinate = [&] {
        // Mostly model-sized, some anywhere in 16 bits so that sums wrap.
        return static_cast<std::int16_t>(pick(0, 4) == 0 ? pick(-32768, 32767) : pick(-300, 300));
    };
    auto base = std::make_unique<BaseVertex[]>(ViewVertexCapacity);
    auto fast = std::make_unique<ViewVertexArray>();
    ASSERT_TRUE(fast->vertices.makeRoom(ViewVertexCapacity));
    for (int n = 0; n < 500; ++n) {
        // Every count from 1 to 400, so that partial groups of vertices at
        // the end are covered, then any up to the most under --large.
        const int count = n < 400 ? n + 1 : pick(1, ViewVertexCapacity);
        for (int i = 0; i < count; ++i)
            base[i] = {coordinate(), coordinate(), coordinate()};
        ViewState view;
        for (std::int16_t& angle : view.angles)
            angle = static_cast<std::int16_t>(pick(0, 1440));
        view.panX = static_cast<std::int16_t>(pick(-200, 200));
        view.panY = static_cast<std::int16_t>(pick(-200, 200));
        view.depth =
            static_cast<std::int16_t>(pick(0, 9) == 0 ? pick(-32768, 32767) : pick(0, 2000));
        const ViewVertexArray expected =
            testing::plain::transformStepByStep(view, base.get(), count);
        for (TransformPath path : {TransformPath::Lanes, TransformPath::Scalar}) {
            const char* name = path == TransformPath::Lanes ? "lanes" : "scalar";
            transformVertices(*fast, view, base.get(), count, path);
            ASSERT_EQ(fast->count, expected.count);
            for (int i = 0; i < count; ++i) {
                const ViewVertex& a = fast->vertices[i];
                const ViewVertex& b = expected.vertices[i];
                ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z)
                    << name << ", case " << n << " vertex " << i << ": (" << a.x << ", " << a.y
                    << ", " << a.z << ") instead of (" << b.x << ", " << b.y << ", " << b.z << ")";
            }
        }
    }
}

} // namespace
} // namespace tervok
