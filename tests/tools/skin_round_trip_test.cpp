// Every skin of every model out and back in, unpainted, as the image kinds a
// paint program saves: the file must come back byte for byte and the import
// must report that no pixel changed. Models tervok cannot show are served
// as well as those it opens.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/png/png_image.h"
#include "tests/tools/skin_fixtures.h"
#include "tools/skin/skin_file.h"

namespace tervok {
namespace {

using testing::programColours;
using testing::runSkinTool;
using testing::TempDir;
using testing::writePng;

// colourImage goes by channels while writePng is told the format, so the two must agree: channels
// is the number of bytes an 8-bit pixel takes in that format.
struct ImageKind {
    const char* name;
    png_uint_32 format;
    int channels;
};

constexpr ImageKind Kinds[] = {
    {"rgb", PNG_FORMAT_RGB, 3},
    {"rgba", PNG_FORMAT_RGBA, 4},
    {"grey", PNG_FORMAT_GRAY, 1},
};

// The skin's colours laid out for the kind; false for grey where a colour is not a grey.
bool colourImage(const std::vector<std::uint8_t>& indices, const ImageKind& kind,
                 std::vector<std::uint8_t>& pixels) {
    const std::vector<std::uint8_t> colours = programColours();
    pixels.clear();
    for (std::uint8_t index : indices) {
        // Three bytes to a colour: index 17 starts at byte 51, and index 255 at byte 765.
        const std::uint8_t* rgb = colours.data() + 3 * index;
        if (kind.channels == 1) {
            // A single colour that is not a grey gives up the whole picture. By then pixels holds
            // what came before it, so a caller must not use it after false.
            if (rgb[0] != rgb[1] || rgb[1] != rgb[2]) {
                return false;
            }
            pixels.push_back(rgb[0]);
            continue;
        }
        pixels.insert(pixels.end(), rgb, rgb + 3);
        if (kind.channels == 4) {
            pixels.push_back(static_cast<std::uint8_t>(index)); // any alpha: it is ignored
        }
    }
    return true;
}

void expectUnchanged(const std::vector<std::string>& arguments, const std::string& model,
                     const std::vector<std::uint8_t>& original, const std::string& what) {
    const auto run = runSkinTool(arguments);
    // ASSERT_EQ leaves only this function, so after a failed import the caller still goes on to
    // the next kind or picture.
    ASSERT_EQ(run.status, 0) << what << ": " << run.output.error;
    EXPECT_NE(run.output.report.find(": 0 of "), std::string::npos) << what << run.output.report;
    EXPECT_EQ(readBytes(model), original) << what;
}

// Every picture of every skin, exported, then imported as each kind.
void expectRoundTrips(const std::string& source) {
    // The imports write to a copy in this call's own folder, so the source is only ever read.
    TempDir dir;
    const std::string model = dir.file("model.mdl");
    const std::vector<std::uint8_t> original = readBytes(source);
    ASSERT_TRUE(writeBytes(model, original));
    // Loaded once, before the imports. Its bytes can serve as the expected pixels throughout
    // because each import has to leave the model as it was.
    SkinFile file;
    std::string error;
    ASSERT_TRUE(loadSkinFile(model.c_str(), file, error)) << error;
    const std::string png = dir.file("skin.png");
    const std::string painted = dir.file("kind.png");
    for (std::size_t k = 0; k < file.skins.size(); ++k) {
        for (std::int32_t p = 0; p < file.skins[k].pictures; ++p) {
            // The tool counts skins and pictures from 1 and the loops from 0: k = 1, p = 2 becomes
            // "2.3". A skin of one picture is addressed as K.1.
            const std::string address = std::to_string(k + 1) + "." + std::to_string(p + 1);
            const std::string what = source + " skin " + address;
            ASSERT_EQ(runSkinTool({"export", model, png, address}).status, 0) << what;
            expectUnchanged({"import", model, png, address}, model, original, what + " indexed");
            const auto at = file.bytes.begin() + file.pictureOffset(k, p);
            const std::vector<std::uint8_t> indices(at, at + file.pictureBytes);
            // These kinds carry colours and no indices, and some palette entries share a colour.
            // The bytes can match only because the import keeps the index a pixel already has
            // where its colour is the one painted.
            for (const ImageKind& kind : Kinds) {
                std::vector<std::uint8_t> pixels;
                if (!colourImage(indices, kind, pixels)) {
                    continue;
                }
                ASSERT_TRUE(writePng(painted, file.header.Skinwidth, file.header.Skinheight,
                                     kind.format, pixels));
                expectUnchanged({"import", model, painted, address}, model, original,
                                what + " " + kind.name);
            }
        }
    }
}

TEST(SkinRoundTrip, EveryRealModelComesBackByteForByte) {
    TERVOK_REQUIRE_SHARED_MODELS();
    // The iterator does not go into subfolders, and the extension is compared with its case, so
    // "X.MDL" is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(testing::sharedModelsDir())) {
        if (entry.path().extension() == ".mdl") {
            expectRoundTrips(entry.path().string());
        }
    }
}

// Each kind of model that tervok refuses for its own limits, and a skin of
// greys that comes back from a grey image too.
std::vector<std::pair<std::string, MdlDescription>> modelsTervokCannotShow() {
    std::vector<std::pair<std::string, MdlDescription>> models;
    MdlDescription crowded = testing::threeSkinModel(16, 8);
    // Both lists grow to the same 400. resize fills only the added places, so the vertices already
    // there keep their values.
    crowded.frameVertices.resize(400, {{1, 2, 3, 0}});
    crowded.skinVertices.resize(400, {0, 1, 1});
    models.emplace_back("400 vertices", crowded);
    MdlDescription many = simpleModel(8, 8);
    // The added triangles repeat the first one, so they name no new vertex and only the count is
    // out of the ordinary.
    many.triangles.resize(601, many.triangles[0]);
    models.emplace_back("601 triangles", many);
    models.emplace_back("a skin 321 wide", simpleModel(321, 3));
    MdlDescription large = testing::threeSkinModel(320, 440); // 422,500 bytes
    models.emplace_back("larger than tervok's store", large);
    MdlDescription moving = simpleModel(8, 8);
    moving.frameType = 1;
    models.emplace_back("a first frame that is a group", moving);
    MdlDescription grouped = testing::threeSkinModel(8, 4);
    // The group is the middle skin, so skin 3 is found only if the group's whole length is stepped
    // over correctly.
    grouped.skinGroups[1] = 1;
    grouped.skins[1] =
        testing::skinGroup({testing::skinPattern(8, 4, 7), testing::skinPattern(8, 4, 8),
                            testing::skinPattern(8, 4, 9)});
    models.emplace_back("a group of skins", grouped);
    MdlDescription stray = simpleModel(8, 8);
    stray.triangles[0].vertex[1] = 99;
    models.emplace_back("a triangle past the vertices", stray);
    MdlDescription grey = simpleModel(4, 4);
    // One index for each of the 4 x 4 pixels. Were one of these colours not a grey, colourImage
    // would return false and the grey import would be skipped without a failure.
    grey.skins[0] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    models.emplace_back("greys", grey);
    return models;
}

TEST(SkinRoundTrip, ModelsTervokCannotShowComeBackByteForByte) {
    TempDir dir;
    for (const auto& [name, description] : modelsTervokCannotShow()) {
        std::vector<std::uint8_t> bytes = buildMdl(description);
        const std::string path = testing::writeFixture(dir, "fixture.mdl", bytes);
        // Each model is written to the same fixture.mdl, so the path in a failure message does not
        // tell which one failed; this name does.
        SCOPED_TRACE(name);
        expectRoundTrips(path);
    }
    // Cut short inside its frames: tervok refuses it, its skins are whole.
    std::vector<std::uint8_t> cut = buildMdl(simpleModel(8, 8));
    // resize drops the last 20 bytes. The skins come before the frames in the file, so their
    // offsets and pixels stay valid.
    cut.resize(cut.size() - 20);
    SCOPED_TRACE("cut short in its frames");
    expectRoundTrips(testing::writeFixture(dir, "cut.mdl", cut));
}

TEST(SkinRoundTrip, AGroupsPicturesAreAddressedOneByOne) {
    TempDir dir;
    MdlDescription grouped = testing::threeSkinModel(8, 4);
    grouped.skinGroups[1] = 1;
    const std::vector<std::vector<std::uint8_t>> pictures = {testing::skinPattern(8, 4, 7),
                                                             testing::skinPattern(8, 4, 8)};
    grouped.skins[1] = testing::skinGroup(pictures);
    const std::string model = testing::writeFixture(dir, "group.mdl", buildMdl(grouped));
    const std::string png = dir.file("out.png");

    auto run = runSkinTool({"export", model, png, "2.2"});
    ASSERT_EQ(run.status, 0) << run.output.error;
    EXPECT_EQ(run.output.report, "Skin 2.2 of " + model + " (8x4) written to " + png + "\n");
    PngImage image;
    std::string error;
    ASSERT_TRUE(readPngImage(png.c_str(), image, error)) << error;
    EXPECT_EQ(image.pixels, pictures[1]);

    // A bare "2" on a group takes picture 1 and says so in a line of its own, ahead of the rest of
    // the report; hence the comparison stops at the first line break.
    run = runSkinTool({"export", model, png, "2"});
    ASSERT_EQ(run.status, 0) << run.output.error;
    EXPECT_EQ(run.output.report.substr(0, run.output.report.find('\n')),
              "Skin 2 of " + model +
                  " is a group of 2 pictures: this is its picture 1 (2.P names picture P)");
    ASSERT_TRUE(readPngImage(png.c_str(), image, error)) << error;
    EXPECT_EQ(image.pixels, pictures[0]);

    // Picture 1's pixels into picture 2: only those bytes change.
    run = runSkinTool({"import", model, png, "2.2"});
    ASSERT_EQ(run.status, 0) << run.output.error;
    // The expected file is built anew with picture 1 in both places, so a byte changed anywhere
    // else in the model would show as well.
    grouped.skins[1] = testing::skinGroup({pictures[0], pictures[0]});
    EXPECT_EQ(readBytes(model), buildMdl(grouped));

    run = runSkinTool({"export", model, png, "2.3"});
    EXPECT_EQ(run.output.error,
              "Skin 2 of " + model + " is a group of 2 pictures: it has no picture 3\n");
}

} // namespace
} // namespace tervok
