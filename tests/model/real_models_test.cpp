// The real-world model files: those within the program's limits load, pass
// the checks and save back byte for byte; the others are refused with their
// reasons.

#include <string>

#include <gtest/gtest.h>

#include "model/base_vertices.h"
#include "model/model_checks.h"
#include "model/model_file.h"
#include "model/open_model.h"
#include "app/model_messages.h"
#include "tests/support/print_load.h"
#include "tests/model/model_fixture.h"
#include "tests/support/test_platform.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

using testing::TempDir;

// Runs model files from a shared folder through load, checks and save, and compares the bytes on
// disk before and after. The first test calls the steps one by one and holds the header against a
// table of known counts. The other two go through openModel by way of openAndPrint, once with the
// original limits, where the files must be refused, and once with the large ones, where the same
// files must open. Tests that save work on a copy in a temporary folder, so the shared files stay
// as they are.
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
        // Saving writes to the name held in the image, so that name has to be the copy's.
        const std::string copy = testing::writeFixture(dir, f.name, bytes);
        auto model = std::make_unique<Model>();
        testing::setFileName(model->image, copy);
        TestPlatform platform;

        ASSERT_EQ(testing::loadAndPrint(model->image, platform), LoadOutcome::Loaded) << f.name;
        // The load is handed only the image; the header counts compared below come from this
        // parse.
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
        // A null result means the model passed. This is the only call here handed the whole model,
        // and the two after it read model->layout, so it has to come before them.
        const char* refused = checkModel(*model, message, sizeof message);
        EXPECT_EQ(refused, nullptr) << f.name << ": " << (refused ? refused : "");
        BaseVertex store[MaxVertices];
        decodeBaseVertices(model->image, model->header, model->layout, store);
        // Equal for a file with one frame, as armor.mdl at 124748; below it where more frames
        // follow, as in zombie.mdl, whose first of 198 ends at 45796 of 343660.
        EXPECT_LE(firstFrameEnd(model->layout, h), f.bytes) << f.name;

        ASSERT_TRUE(testing::saveAndPrint(model->image, platform)) << f.name;
        EXPECT_EQ(readBytes(copy), bytes) << f.name;
        // The whole output is compared, so a load that succeeds must have printed nothing.
        EXPECT_EQ(platform.consoleOutput, "Saved " + copy + "\n");
    }
}

// Zero in verts means that the counts of this file are not compared.
struct RefusedFile {
    const char* name;
    const char* reason;
    int verts, tris;
};

// Refused for limits that --large lifts: so said in one more line.
const RefusedFile RefusedFiles[] = {
    {"player.mdl", "546260 bytes, more than the 409600 it can hold", 801, 1060},
    {"flame.mdl", "its first frame is a group of frames", 0, 0},
    {"g_light.mdl", "751 vertices, more than the 399 it can show", 751, 756},
};

// The limits must be in the image before openModel judges the file by them, and the vertex store
// is sized from the same limits, since a fixed array of MaxVertices would tie it to one set. The
// message is printed on success as well as on refusal.
bool openAndPrint(Model& model, const std::string& path, const ModelLimits& limits,
                  TestPlatform& platform) {
    testing::setFileName(model.image, path);
    model.image.limits = limits;
    std::vector<BaseVertex> store(static_cast<std::size_t>(limits.maxVertices));
    ModelMessage message;
    const bool opened = openModel(model, platform, store.data(), message);
    printMessage(platform, message);
    return opened;
}

TEST(RealModels, OthersAreRefusedWithTheirReasonsAndTheWordOfLarge) {
    TERVOK_REQUIRE_SHARED_MODELS();
    const std::string dir = testing::sharedModelsDir() + "/";
    for (const RefusedFile& f : RefusedFiles) {
        const std::string path = dir + f.name;
        const std::vector<std::uint8_t> before = readBytes(path);
        auto model = std::make_unique<Model>();
        TestPlatform platform;
        EXPECT_FALSE(openAndPrint(*model, path, OriginalLimits, platform)) << f.name;
        // One reason is given even where several apply: player.mdl is too big and also has 801
        // vertices against 399, yet only its size is named.
        EXPECT_EQ(platform.consoleOutput,
                  "Cannot open " + path + ": " + f.reason + "\n  tervok --large opens it\n");
        // The shared file itself is opened here, not a copy, so a refusal must leave it untouched.
        EXPECT_EQ(readBytes(path), before) << f.name;
    }
}

// Under --large they open, and save back byte for byte.
TEST(RealModels, UnderLargeTheRefusedOnesOpenAndSaveBackWhole) {
    TERVOK_REQUIRE_SHARED_MODELS();
    TempDir dir;
    for (const RefusedFile& f : RefusedFiles) {
        const std::vector<std::uint8_t> bytes = readBytes(testing::sharedModelsDir() + "/" + f.name);
        const std::string copy = testing::writeFixture(dir, f.name, bytes);
        auto model = std::make_unique<Model>();
        TestPlatform platform;
        ASSERT_TRUE(openAndPrint(*model, copy, LargeLimits, platform)) << platform.consoleOutput;
        EXPECT_EQ(platform.consoleOutput, "Loaded " + copy + "\n");
        if (f.verts > 0) {
            EXPECT_EQ(model->header.Numverts, f.verts) << f.name;
            EXPECT_EQ(model->header.Numtris, f.tris) << f.name;
        }
        // The first frame must end inside the file under the large limits too, also for flame.mdl,
        // whose first frame is a group.
        EXPECT_LE(firstFrameEnd(model->layout, model->header), std::int64_t(bytes.size()));
        platform.consoleOutput.clear();
        ASSERT_TRUE(testing::saveAndPrint(model->image, platform)) << f.name;
        EXPECT_EQ(readBytes(copy), bytes) << f.name;
    }
}

} // namespace
} // namespace tervok
