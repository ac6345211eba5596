// Whole frames as the program presents them, index for index, against the
// golden frames kept in tests/golden/ (see its README for how they are made
// again, which is only ever done deliberately).

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/png/png_image.h"
#include "screen/palette.h"
#include "tests/e2e/scripted_run.h"
#include "tests/model_writer/mdl_writer.h"

namespace tervok {
namespace {

using testing::Bytes;

enum class Source {
    Bundled, // under samples/
    Shared,  // under the shared models folder
    Fixture, // built by the test: a fresh clone checks more than the sample
};

struct GoldenModel {
    const char* name;
    const char* file;
    Source source;
    bool large = false; // opens only with --large; without it, refused so
};

// Each view is the frame presented by the last pass of its script.
struct GoldenView {
    const char* name;
    const char* script;
    long passes;
};

const GoldenModel Models[] = {
    {"sample", "sample.mdl", Source::Bundled},
    {"zombie", "zombie.mdl", Source::Shared},
    // A skin of 256×256: shown cut at row 200, textured from all of it.
    {"fish", "fish.mdl", Source::Shared},
    // Three skins, the first 96×240: shown cut at row 200, textured from all
    // of it; the other two never show.
    {"tall", "tall.mdl", Source::Fixture},
    // The models that need --large: 546,260 bytes and 801 vertices; a first
    // frame that is a group; 751 vertices.
    {"player", "player.mdl", Source::Shared, true},
    {"flame", "flame.mdl", Source::Shared, true},
    {"g_light", "g_light.mdl", Source::Shared, true},
    // A skin 512 wide, its right part in colours only the model shows; a
    // first frame that is a group, whose later pictures would show another
    // shape; a thousand vertices.
    {"wide", "wide.mdl", Source::Fixture, true},
    {"group", "group.mdl", Source::Fixture, true},
    {"dense", "dense.mdl", Source::Fixture, true},
};

// The fixture: the tetrahedron of the tests, its first skin taller than the
// screen with a band below row 200 that only the textured model can show.
Bytes tallMultiSkinModel() {
    MdlDescription d = simpleModel(96, 240);
    for (std::size_t i = 200 * 96; i < d.skins[0].size(); ++i)
        d.skins[0][i] = static_cast<std::uint8_t>(i % 96 < 48 ? 251 : 192);
    d.skinGroups = {0, 0, 0};
    d.skins.push_back(std::vector<std::uint8_t>(d.skins[0].size(), 40));
    d.skins.push_back(std::vector<std::uint8_t>(d.skins[0].size(), 80));
    return buildMdl(d);
}

Bytes wideSkinModel() {
    MdlDescription d = simpleModel(512, 160);
    for (std::size_t i = 0; i < d.skins[0].size(); ++i)
        if (i % 512 >= 320)
            d.skins[0][i] = static_cast<std::uint8_t>(i % 512 < 416 ? 251 : 192);
    return buildMdl(d);
}

Bytes frameGroupModel() {
    MdlDescription d = simpleModel(64, 64);
    d.frameType = 1;
    d.groupPictures = 3;
    // The second picture: its box and name, and the tetrahedron squashed.
    d.trailer.assign(8, 0);
    d.trailer.resize(24, 'b');
    for (const auto& v : d.frameVertices) {
        d.trailer.insert(d.trailer.end(), {v[0], 128, v[2], 0});
    }
    return buildMdl(d);
}

// A sphere of 25 rings of 40 vertices, its skin a band of stripes.
Bytes denseModel() {
    MdlDescription d = sphereModel(160, 100, 25, 40);
    for (std::size_t i = 0; i < d.skins[0].size(); ++i)
        d.skins[0][i] = static_cast<std::uint8_t>(32 + (i % 160 / 8) * 9 % 200);
    return buildMdl(d);
}

Bytes readModel(const GoldenModel& model) {
    switch (model.source) {
    case Source::Bundled:
        return readBytes(testing::sourceDir() + "/samples/" + model.file);
    case Source::Shared:
        return readBytes(testing::sharedModelsDir() + "/" + model.file);
    case Source::Fixture:
        break;
    }
    const std::string name = model.name;
    if (name == "wide")
        return wideSkinModel();
    if (name == "group")
        return frameGroupModel();
    if (name == "dense")
        return denseModel();
    return tallMultiSkinModel();
}

const GoldenView Views[] = {
    {"start", "pass\n", 1},
    // F2 acts in the pass that sees it, before the model is drawn.
    {"wireframe", "key 60\npass\n", 1},
    // Right held for 20 passes, then Up for 10.
    {"turned", "key 77\npass 20\nkey 72\npass 10\n", 30},
    // '-' held for 40 passes brings it from depth 1000 to 360, then turned
    // the other way: larger triangles, and parts of them off the frame.
    {"near", "key 12\npass 40\nkey 75\npass 20\nkey 80\npass 10\n", 70},
};

struct GoldenCase {
    GoldenModel model;
    GoldenView view;
    std::string name() const { return std::string(model.name) + "_" + view.name; }
};

void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.name();
}

std::vector<GoldenCase> allCases() {
    std::vector<GoldenCase> cases;
    for (const GoldenModel& model : Models) {
        for (const GoldenView& view : Views) {
            cases.push_back({model, view});
        }
    }
    return cases;
}

std::string goldenPath(const std::string& name) {
    return testing::sourceDir() + "/tests/golden/" + name + ".png";
}

bool updatingGoldenFrames() {
    const char* update = std::getenv("TERVOK_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// Where a frame that does not match is left for a look.
std::string writeActualFrame(const std::string& name, const Bytes& frame) {
    const std::filesystem::path dir = std::filesystem::path(TERVOK_BINARY_DIR) / "golden-actual";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / (name + ".png")).string();
    if (!writeIndexedPng(path.c_str(), frame.data(), ScreenWidth, ScreenHeight, Palette)) {
        return "(could not be written to " + path + ")";
    }
    return path;
}

void expectGoldenFrame(const std::string& name, const Bytes& frame) {
    const std::string path = goldenPath(name);
    PngImage golden;
    std::string error;
    if (!readPngImage(path.c_str(), golden, error)) {
        FAIL() << "no golden frame " << path << " (" << error << "); the presented frame is in "
               << writeActualFrame(name, frame)
               << "; TERVOK_UPDATE_GOLDEN=1 writes the golden frames anew";
    }
    ASSERT_TRUE(golden.indexed) << path << " is not an indexed PNG";
    ASSERT_EQ(golden.width, ScreenWidth) << path;
    ASSERT_EQ(golden.height, ScreenHeight) << path;

    long differing = 0;
    int firstX = -1, firstY = -1;
    for (int i = 0; i < FrameBytes; ++i) {
        if (golden.pixels[i] != frame[i]) {
            if (differing++ == 0) {
                firstX = i % ScreenWidth;
                firstY = i / ScreenWidth;
            }
        }
    }
    if (differing != 0) {
        const int first = firstY * ScreenWidth + firstX;
        ADD_FAILURE() << differing << " of 64000 pixels differ from " << path << ", the first at ("
                      << firstX << ", " << firstY << "): golden " << int{golden.pixels[first]}
                      << ", presented " << int{frame[first]} << "; the presented frame is in "
                      << writeActualFrame(name, frame);
    }
}

class GoldenFrames : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenFrames, ThePresentedFrameMatchesItsGoldenFrameInEveryIndex) {
    const GoldenCase& c = GetParam();
    if (c.model.source == Source::Shared) {
        TERVOK_REQUIRE_SHARED_MODELS();
    }
    const Bytes model = readModel(c.model);
    ASSERT_FALSE(model.empty()) << "cannot read " << c.model.file;

    const testing::ScriptedRun run = testing::runScript(model, c.view.script, c.model.file);
    if (c.model.large && !testing::largeRuns()) {
        EXPECT_EQ(run.status, FailureStatus);
        EXPECT_TRUE(run.presented.empty());
        EXPECT_TRUE(run.console.ends_with("\n  tervok --large opens it\n"))
            << run.console;
        return;
    }
    ASSERT_EQ(run.status, 0) << run.console;
    EXPECT_EQ(run.model().image.limits.maxVertices, testing::largeRuns() ? 4096 : 399);
    ASSERT_EQ(static_cast<long>(run.presented.size()), c.view.passes);
    const Bytes& frame = run.presented.back().frame;

    if (updatingGoldenFrames()) {
        std::filesystem::create_directories(
            std::filesystem::path(goldenPath(c.name())).parent_path());
        ASSERT_TRUE(writeIndexedPng(goldenPath(c.name()).c_str(), frame.data(), ScreenWidth,
                                    ScreenHeight, Palette));
        GTEST_SKIP() << "wrote the golden frame " << goldenPath(c.name());
    }
    expectGoldenFrame(c.name(), frame);
}

INSTANTIATE_TEST_SUITE_P(Views, GoldenFrames, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& test) {
                             return test.param.name();
                         });

} // namespace
} // namespace tervok
