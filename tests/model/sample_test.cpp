// The bundled sample model: the generator still writes the committed bytes,
// and the model is one the program opens and shows as intended.

#include "tests/model_writer/sample_model.h"

#include <set>

#include <gtest/gtest.h>

#include "model/model_checks.h"
#include "tests/model/model_fixture.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

TEST(SampleModel, GeneratorWritesTheBundledFile) {
    const std::string bundled = testing::sourceDir() + "/samples/sample.mdl";
    const std::vector<std::uint8_t> bytes = readBytes(bundled);
    ASSERT_FALSE(bytes.empty()) << bundled << " is missing";
    EXPECT_TRUE(buildMdl(sampleModel()) == bytes)
        << "the generator's output differs from " << bundled
        << "; run tervok-make-sample from the project's root";
}

TEST(SampleModel, PassesTheStartUpChecks) {
    auto model = testing::modelFromBytes(buildMdl(sampleModel()), "sample.mdl");
    char message[256];
    const char* refused = checkModel(*model, message, sizeof message);
    EXPECT_EQ(refused, nullptr) << refused;
}

// A vertex that both a front and a back triangle use must lie on the seam,
// or one side would take its texels from the wrong half; any other vertex
// takes its column in the half of its own side.
TEST(SampleModel, SeamVerticesJoinTheTwoHalves) {
    const MdlDescription d = sampleModel();
    const int half = d.skinWidth / 2;
    std::set<int> front, back;
    for (const Triangle& t : d.triangles) {
        for (int v : t.vertex) {
            (t.facesFront == 1 ? front : back).insert(v);
        }
    }
    ASSERT_FALSE(front.empty());
    ASSERT_FALSE(back.empty());
    int seam = 0;
    for (int v = 0; v < int(d.skinVertices.size()); ++v) {
        const SkinVertex& sv = d.skinVertices[v];
        const bool both = front.count(v) && back.count(v);
        EXPECT_EQ(sv.onSeam != 0, both) << "vertex " << v;
        seam += sv.onSeam != 0;
        if (both || front.count(v)) {
            EXPECT_LT(sv.s, half) << "vertex " << v;
        } else {
            EXPECT_GE(sv.s, half) << "vertex " << v;
        }
        EXPECT_LT(sv.s + (sv.onSeam ? half : 0), d.skinWidth) << "vertex " << v;
        EXPECT_LT(sv.t, d.skinHeight) << "vertex " << v;
    }
    EXPECT_GT(seam, 2);
}

// At the start view a base vertex (x, y, z) lies at screen (y, -z), x toward
// the viewer (before perspective, which keeps the winding): the front side's
// triangles must run clockwise there to be drawn, the back side's the other way.
TEST(SampleModel, FrontTrianglesFaceTheViewerAtTheStart) {
    const MdlDescription d = sampleModel();
    for (std::size_t i = 0; i < d.triangles.size(); ++i) {
        const Triangle& t = d.triangles[i];
        int x[3], y[3];
        for (int c = 0; c < 3; ++c) {
            const auto& v = d.frameVertices[t.vertex[c]];
            x[c] = v[1];
            y[c] = -v[2];
        }
        const int winding = (y[1] - y[0]) * (x[2] - x[0]) - (y[2] - y[0]) * (x[1] - x[0]);
        if (t.facesFront == 1) {
            EXPECT_LT(winding, 0) << "triangle " << i;
        } else {
            EXPECT_GT(winding, 0) << "triangle " << i;
        }
    }
}

} // namespace
} // namespace tervok
