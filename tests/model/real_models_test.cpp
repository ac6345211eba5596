// The real-world model files: those within the program's limits load, pass
// the checks and save back byte for byte; the others are refused with their
// reasons.

#include <string>

#include <gtest/gtest.h>

#include "model/base_vertices.h"
#include "model/model_checks.h"
#include "model/model_file.h"
#include "tests/support/print_load.h"
#include "tests/model/model_fixture.h"
#include "tests/support/test_platform.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

using testing::TempDir;

struct OpenableFile {
    const char* name;
    int skins, width, height, verts, tris, frames, bytes;
};

const OpenableFile OpenableFiles[] = {
    {"armor.mdl", 3, 200, 200, 141, 148, 1, 124748},
    {"backpack.mdl", 1, 128, 128, 132, 104, 1, 20276},
    {"bolt.mdl", 1, 16, 16, 82, 40, 1, 2324},
    {"eyes.mdl", 1, 64, 128, 68, 96, 1, 13426},
    {"fish.mdl", 1, 256, 256, 162, 172, 66, 114936},
    {"g_nail.mdl", 1, 200, 200, 286, 232, 8, 56608},
    {"h_player.mdl", 1, 64, 64, 84, 108, 1, 7284},
    {"teleport.mdl", 1, 136, 68, 180, 300, 1, 21332},
    {"v_rock2.mdl", 2, 200, 200, 320, 304, 7, 97952},
    {"zombie.mdl", 1, 256, 128, 371, 436, 198, 343660},
};

TEST(RealModels, OpenableFilesLoadPassTheChecksAndSaveBackWhole) {
    TERVOK_REQUIRE_SHARED_MODELS();
    TempDir dir;
    for (const OpenableFile& f : OpenableFiles) {
        const std::string original = testing::sharedModelsDir() + "/" + f.name;
        const std::vector<std::uint8_t> bytes = readBytes(original);
        const std::string copy = testing::writeFixture(dir, f.name, bytes);
        auto model = std::make_unique<Model>();
        testing::setFileName(model->image, copy);
        TestPlatform platform;

        ASSERT_EQ(testing::loadAndPrint(model->image, platform), LoadOutcome::Loaded) << f.name;
        parseModelHeader(model->image, model->header);
        const ModelHeader& h = model->header;
        EXPECT_EQ(model->image.modelFileSize, f.bytes) << f.name;
        EXPECT_EQ(h.Numskins, f.skins) << f.name;
        EXPECT_EQ(h.Skinwidth, f.width) << f.name;
        EXPECT_EQ(h.Skinheight, f.height) << f.name;
        EXPECT_EQ(h.Numverts, f.verts) << f.name;
        EXPECT_EQ(h.Numtris, f.tris) << f.name;
        EXPECT_EQ(h.Numframes, f.frames) << f.name;

        char message[ModelFileNameBytes + 128];
        const char* refused = checkModel(*model, message, sizeof message);
        EXPECT_EQ(refused, nullptr) << f.name << ": " << (refused ? refused : "");
        BaseVertex store[MaxVertices];
        decodeBaseVertices(model->image, model->header, model->layout, store);
        EXPECT_LE(firstFrameEnd(model->layout, h), f.bytes) << f.name;

        ASSERT_TRUE(testing::saveAndPrint(model->image, platform)) << f.name;
        EXPECT_EQ(readBytes(copy), bytes) << f.name;
        EXPECT_EQ(platform.consoleOutput, "Saved " + copy + "\n");
    }
}

TEST(RealModels, OthersAreRefusedWithTheirReasons) {
    TERVOK_REQUIRE_SHARED_MODELS();
    const std::string dir = testing::sharedModelsDir() + "/";
    struct Refused {
        const char* name;
        LoadOutcome load;
        const char* reason;
    } refusedFiles[] = {
        {"player.mdl", LoadOutcome::TooLarge,
         "546260 bytes, more than the 409600 it can hold"},
        {"flame.mdl", LoadOutcome::Loaded,
         "its first frame is a group of frames"},
        {"g_light.mdl", LoadOutcome::Loaded,
         "751 vertices, more than the 399 it can show"},
    };
    for (const Refused& f : refusedFiles) {
        const std::string path = dir + f.name;
        const std::vector<std::uint8_t> before = readBytes(path);
        auto model = std::make_unique<Model>();
        testing::setFileName(model->image, path);
        TestPlatform platform;
        ASSERT_EQ(testing::loadAndPrint(model->image, platform), f.load) << f.name;
        std::string said = platform.consoleOutput;
        if (f.load == LoadOutcome::Loaded) {
            parseModelHeader(model->image, model->header);
            char message[ModelFileNameBytes + 128];
            const char* refused = checkModel(*model, message, sizeof message);
            ASSERT_NE(refused, nullptr) << f.name;
            said = refused;
        }
        EXPECT_EQ(said, "Cannot open " + path + ": " + f.reason + "\n");
        EXPECT_EQ(readBytes(path), before) << f.name;
    }
}

} // namespace
} // namespace tervok
