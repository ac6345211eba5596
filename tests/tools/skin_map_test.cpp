// tervok-skin mesh: where the outlines and dots fall, the seam rule of the
// textured view, lines from far outside the skin, the golden maps of the
// sample and a real model, and the refusal to import a map as a skin.

#include "tools/skin/skin_map.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <png.h>

#include "platform/png/png_image.h"
#include "tests/support/run_command.h"
#include "tests/tools/skin_fixtures.h"

namespace tervok {
namespace {

using testing::runSkinTool;
using testing::TempDir;

SkinFile skinFileOf(const MdlDescription& description) {
    SkinFile file;
    file.name = "fixture.mdl";
    file.bytes = buildMdl(description);
    std::string error;
    EXPECT_TRUE(findSkins(file, error)) << error;
    EXPECT_TRUE(checkMesh(file, error)) << error;
    return file;
}

// A 20×10 skin of one colour and one triangle whose corners are given.
MdlDescription oneTriangle(std::int32_t facesFront, std::vector<SkinVertex> vertices) {
    MdlDescription model = simpleModel(20, 10);
    model.skins[0].assign(200, 40);
    model.skinVertices = std::move(vertices);
    model.triangles = {{facesFront, {0, 1, 2}}};
    model.frameVertices.assign(model.skinVertices.size(), {{0, 0, 0, 0}});
    return model;
}

std::uint8_t at(const SkinMap& map, int x, int y) {
    return map.pixels[static_cast<std::size_t>(y) * map.width + x];
}

TEST(SkinMap, DrawsTheOutlineAndDotsOverTheEnlargedSkin) {
    const SkinFile file = skinFileOf(oneTriangle(1, {{0, 2, 2}, {0, 12, 2}, {0, 2, 7}}));
    const SkinMap map = drawSkinMapPixels(file, 88, 3);
    ASSERT_EQ(map.width, 60);
    ASSERT_EQ(map.height, 30);
    EXPECT_NE(map.lineColour, map.dotColour);
    EXPECT_NE(map.lineColour, 40);
    // Texel centres at scale 3: (7, 7), (37, 7), (7, 22); dots of 3×3 there.
    EXPECT_EQ(at(map, 7, 7), map.dotColour);
    EXPECT_EQ(at(map, 38, 8), map.dotColour);
    EXPECT_EQ(at(map, 7, 22), map.dotColour);
    EXPECT_EQ(at(map, 20, 7), map.lineColour);  // the top edge
    EXPECT_EQ(at(map, 7, 15), map.lineColour);  // the left edge
    EXPECT_EQ(at(map, 22, 15), map.lineColour); // the slanted edge, (37,7) to (7,22)
    EXPECT_EQ(at(map, 15, 12), 40);             // inside: the skin itself
    EXPECT_EQ(at(map, 50, 25), 40);
}

TEST(SkinMap, MovesABackFacesSeamVerticesHalfTheSkinToTheRight) {
    // Vertex 1 is on the seam; the skin is 20 wide, so a back face takes it
    // from 10 texels to the right, a front face where it is.
    const std::vector<SkinVertex> vertices = {{0, 1, 1}, {1, 5, 1}, {0, 1, 8}};
    const SkinMap front = drawSkinMapPixels(skinFileOf(oneTriangle(1, vertices)), 88, 1);
    const SkinMap back = drawSkinMapPixels(skinFileOf(oneTriangle(0, vertices)), 88, 1);
    EXPECT_EQ(at(front, 3, 1), front.lineColour);
    EXPECT_EQ(at(front, 12, 1), 40);
    EXPECT_EQ(at(back, 12, 1), back.lineColour);
    EXPECT_EQ(at(back, 15, 1), back.dotColour); // where the back face takes it
    EXPECT_EQ(at(back, 5, 1), back.dotColour);  // and where the vertex itself lies
}

TEST(SkinMap, CutsLinesThatRunFarOutsideTheSkin) {
    // Corners at the ends of the 32-bit range: only what crosses the skin is drawn.
    const SkinFile file = skinFileOf(
        oneTriangle(1, {{0, -2147483647 - 1, 5}, {0, 2147483647, 5}, {0, 3, -2147483647 - 1}}));
    const SkinMap map = drawSkinMapPixels(file, 88, 8);
    EXPECT_EQ(at(map, 0, 44), map.lineColour);
    EXPECT_EQ(at(map, 159, 44), map.lineColour);
}

// A map drawn a band of rows at a time holds every pixel the whole map has:
// lines that walk down and up across the bands' edges, steep and nearly
// level ones, ends far outside the skin, back faces moved across the seam,
// and dots cut by the edges, at bands of one row up to more than a texel's.
TEST(SkinMap, DrawnBandByBandAsDrawnWhole) {
    MdlDescription model = simpleModel(40, 30);
    model.skinVertices = {{0, 0, 0},    {1, 39, 29},   {0, 2, 28}, {1, 37, 1},  {0, 20, 15},
                          {0, 5, 14},   {0, 34, 16},   {1, 19, 0}, {0, 21, 29}, {0, -900, 7},
                          {0, 940, 22}, {0, 11, -700}, {0, 30, 3}, {0, 31, 27}};
    model.triangles = {{1, {0, 1, 2}},  {0, {3, 2, 4}},    {1, {5, 6, 4}},  {0, {7, 8, 1}},
                       {1, {9, 10, 4}}, {0, {11, 12, 13}}, {1, {3, 12, 6}}, {0, {13, 5, 0}}};
    model.frameVertices.assign(model.skinVertices.size(), {{0, 0, 0, 0}});
    const SkinFile file = skinFileOf(model);
    for (const int scale : {1, 3, 8}) {
        const SkinMap whole = drawSkinMapPixels(file, 88, scale);
        for (const int bandRows : {1, 2, 3, 5, 7, 8, 9, 64}) {
            const SkinMapBands plan = planSkinMap(file, 88, scale, bandRows);
            ASSERT_EQ(plan.width, whole.width);
            std::vector<std::uint8_t> rows(static_cast<std::size_t>(bandRows) * plan.width);
            std::vector<std::uint8_t> pixels;
            for (int band = 0; band < plan.bands; ++band) {
                drawSkinMapBand(plan, band, rows.data());
                const int count = std::min(bandRows, plan.height - band * bandRows);
                pixels.insert(pixels.end(), rows.begin(), rows.begin() + count * plan.width);
            }
            EXPECT_EQ(pixels, whole.pixels) << "scale " << scale << ", bands of " << bandRows;
        }
    }
}

std::string goldenPath(const std::string& name) {
    return testing::sourceDir() + "/tests/golden/" + name + ".png";
}

void expectGoldenMap(const std::string& model, const std::string& scale, const std::string& name) {
    TempDir dir;
    const std::string png = dir.file("map.png");
    const auto run = runSkinTool({"mesh", model, png, "1", "--scale", scale});
    ASSERT_EQ(run.status, 0) << run.output.error;
    const char* update = std::getenv("TERVOK_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::copy_file(png, goldenPath(name),
                                   std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "wrote " << goldenPath(name);
    }
    PngImage made;
    PngImage golden;
    std::string error;
    ASSERT_TRUE(readPngImage(png.c_str(), made, error)) << error;
    ASSERT_TRUE(readPngImage(goldenPath(name).c_str(), golden, error)) << error;
    EXPECT_EQ(made.width, golden.width);
    EXPECT_EQ(made.height, golden.height);
    EXPECT_TRUE(made.pixels == golden.pixels) << name << " differs from " << goldenPath(name);
}

TEST(SkinMapGolden, Sample) {
    expectGoldenMap(testing::sourceDir() + "/samples/sample.mdl", "3", "skin_map_sample");
}

TEST(SkinMapGolden, Zombie) {
    TERVOK_REQUIRE_SHARED_MODELS();
    expectGoldenMap(testing::sharedModelsDir() + "/zombie.mdl", "2", "skin_map_zombie");
}

TEST(SkinMapCommand, IsMarkedAndRefusedAsASkin) {
    TempDir dir;
    const std::string model = testing::writeFixture(dir, "m.mdl", buildMdl(simpleModel(16, 8)));
    const std::vector<std::uint8_t> original = readBytes(model);
    const std::string png = dir.file("map.png");
    auto run = runSkinTool({"mesh", model, png});
    ASSERT_EQ(run.status, 0) << run.output.error;
    PngImage image;
    std::string error;
    ASSERT_TRUE(readPngImage(png.c_str(), image, error)) << error;
    EXPECT_EQ(image.width, 16);
    ASSERT_EQ(image.texts.size(), 1u);
    EXPECT_EQ(image.texts[0].keyword, "tervok-skin mesh");

    run = runSkinTool({"import", model, png});
    EXPECT_EQ(run.status, SkinToolFailure);
    EXPECT_EQ(run.output.error, png + " is a skin map made by tervok-skin mesh, for reference "
                                      "only: paint over an exported skin and import that\n");
    EXPECT_EQ(readBytes(model), original);
}

// The PNG's chunks, each whole (length, type, data, CRC), behind the signature.
std::vector<std::vector<std::uint8_t>> chunksOf(const std::vector<std::uint8_t>& png) {
    std::vector<std::vector<std::uint8_t>> chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
                                   (std::size_t{png[at + 2]} << 8) | png[at + 3];
        chunks.emplace_back(png.begin() + long(at), png.begin() + long(at + 12 + length));
        at += 12 + length;
    }
    return chunks;
}
bool isText(const std::vector<std::uint8_t>& chunk) {
    return std::string(chunk.begin() + 4, chunk.begin() + 8) == "tEXt";
}

// The map as a paint program saves it again: its text chunks after the
// pixels (as ImageMagick writes them), or none at all.
std::vector<std::uint8_t> resaved(const std::vector<std::uint8_t>& png, bool keepTexts) {
    const auto chunks = chunksOf(png);
    std::vector<std::uint8_t> out(png.begin(), png.begin() + 8);
    for (const auto& chunk : chunks) {
        const bool end = std::string(chunk.begin() + 4, chunk.begin() + 8) == "IEND";
        if (end && keepTexts) {
            for (const auto& text : chunks) {
                if (isText(text)) {
                    out.insert(out.end(), text.begin(), text.end());
                }
            }
        }
        if (!isText(chunk)) {
            out.insert(out.end(), chunk.begin(), chunk.end());
        }
    }
    return out;
}

TEST(SkinMapCommand, AMapSavedAgainByAPaintProgramIsStillRefused) {
    TempDir dir;
    const std::string model = testing::writeFixture(dir, "m.mdl", buildMdl(simpleModel(16, 8)));
    const std::vector<std::uint8_t> original = readBytes(model);
    const std::string png = dir.file("map.png");
    ASSERT_EQ(runSkinTool({"mesh", model, png}).status, 0);
    const std::vector<std::uint8_t> map = readBytes(png);

    const std::string after = dir.file("text-after-pixels.png");
    ASSERT_TRUE(writeBytes(after, resaved(map, true)));
    ASSERT_TRUE(isText(chunksOf(readBytes(after)).end()[-2])) << "the mark just before IEND";
    auto run = runSkinTool({"import", model, after});
    EXPECT_EQ(run.status, SkinToolFailure);
    EXPECT_EQ(run.output.error, after + " is a skin map made by tervok-skin mesh, for reference "
                                        "only: paint over an exported skin and import that\n");
    EXPECT_EQ(readBytes(model), original);

    const std::string unmarked = dir.file("no-texts.png");
    ASSERT_TRUE(writeBytes(unmarked, resaved(map, false)));
    run = runSkinTool({"import", model, unmarked});
    EXPECT_EQ(run.status, SkinToolFailure);
    EXPECT_EQ(run.output.error,
              unmarked + " shows the lines of this skin's map (tervok-skin mesh): imported, they "
                         "would be painted into the skin; paint over an exported skin and import "
                         "that\n");
    EXPECT_EQ(readBytes(model), original);

    // The skin exported as it is is no map: it goes in, and changes nothing.
    const std::string skin = dir.file("skin.png");
    ASSERT_EQ(runSkinTool({"export", model, skin}).status, 0);
    run = runSkinTool({"import", model, skin});
    EXPECT_EQ(run.status, 0) << run.output.error;
}

// ---- The map saved again in another colour type, as an image library
// saves it (its mark dropped): the colours of its lines are those of lower
// palette indices too, so only a comparison of colours tells them.

enum class Resave { Rgb, Rgba, Grey, IndexedReordered };

struct ResaveCase {
    const char* name;
    Resave kind;
};
constexpr ResaveCase ResaveCases[] = {{"RGB", Resave::Rgb},
                                      {"RGBA", Resave::Rgba},
                                      {"grey", Resave::Grey},
                                      {"indexed, palette reversed", Resave::IndexedReordered}};

// The indexed PNG at `from` written to `to` as `kind`; grey as the Python
// Imaging Library's convert('L') makes it.
bool writeResaved(const std::string& from, const std::string& to, Resave kind) {
    PngImage source;
    std::string error;
    if (!readPngImage(from.c_str(), source, error) || !source.indexed) {
        ADD_FAILURE() << from << ": " << error;
        return false;
    }
    png_image request{};
    request.version = PNG_IMAGE_VERSION;
    request.width = static_cast<png_uint_32>(source.width);
    request.height = static_cast<png_uint_32>(source.height);
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> colourMap;
    for (const std::uint8_t index : source.pixels) {
        const PngColour c = source.palette[index];
        switch (kind) {
        case Resave::Rgb:
            pixels.insert(pixels.end(), {c.red, c.green, c.blue});
            break;
        case Resave::Rgba:
            pixels.insert(pixels.end(), {c.red, c.green, c.blue, 255});
            break;
        case Resave::Grey:
            pixels.push_back(static_cast<std::uint8_t>(
                (c.red * 19595 + c.green * 38470 + c.blue * 7471 + 0x8000) >> 16));
            break;
        case Resave::IndexedReordered:
            pixels.push_back(static_cast<std::uint8_t>(255 - index));
            break;
        }
    }
    request.format = kind == Resave::Rgb    ? PNG_FORMAT_RGB
                     : kind == Resave::Rgba ? PNG_FORMAT_RGBA
                     : kind == Resave::Grey ? PNG_FORMAT_GRAY
                                            : PNG_FORMAT_RGB_COLORMAP;
    if (kind == Resave::IndexedReordered) {
        request.colormap_entries = 256;
        for (int i = 255; i >= 0; --i) {
            const PngColour c = source.palette[static_cast<std::size_t>(i)];
            colourMap.insert(colourMap.end(), {c.red, c.green, c.blue});
        }
    }
    return png_image_write_to_file(&request, to.c_str(), 0, pixels.data(), 0,
                                   colourMap.empty() ? nullptr : colourMap.data()) != 0;
}

void expectResavedMapsRefused(const std::string& model, const TempDir& dir) {
    const std::vector<std::uint8_t> original = readBytes(model);
    const std::string map = dir.file("map.png");
    const std::string skin = dir.file("skin.png");
    ASSERT_EQ(runSkinTool({"mesh", model, map, "--scale", "1"}).status, 0) << model;
    ASSERT_EQ(runSkinTool({"export", model, skin}).status, 0) << model;
    for (const ResaveCase& c : ResaveCases) {
        const std::string resavedMap = dir.file("resaved-map.png");
        ASSERT_TRUE(writeResaved(map, resavedMap, c.kind)) << c.name;
        auto run = runSkinTool({"import", model, resavedMap});
        EXPECT_EQ(run.status, SkinToolFailure) << model << ", " << c.name << ": "
                                               << run.output.report;
        EXPECT_EQ(run.output.error,
                  resavedMap + " shows the lines of this skin's map (tervok-skin mesh): imported, "
                               "they would be painted into the skin; paint over an exported skin "
                               "and import that\n")
            << model << ", " << c.name;
        EXPECT_EQ(readBytes(model), original) << model << ", " << c.name;

        // The skin itself saved so is no map: it goes in.
        const std::string resavedSkin = dir.file("resaved-skin.png");
        ASSERT_TRUE(writeResaved(skin, resavedSkin, c.kind)) << c.name;
        run = runSkinTool({"import", model, resavedSkin});
        EXPECT_EQ(run.status, 0) << model << ", " << c.name << ": " << run.output.error;
        ASSERT_TRUE(writeBytes(model, original));
    }
}

TEST(SkinMapCommand, AMapSavedAgainInAnotherColourTypeIsStillRefused) {
    TempDir dir;
    expectResavedMapsRefused(
        testing::writeFixture(dir, "m.mdl", buildMdl(simpleModel(16, 8))), dir);
}

TEST(SkinMapCommand, RealModelsMapsSavedAgainInAnotherColourTypeAreStillRefused) {
    TERVOK_REQUIRE_SHARED_MODELS();
    for (const char* name : {"armor.mdl", "zombie.mdl", "player.mdl"}) {
        TempDir dir;
        const std::string model = dir.file(name);
        ASSERT_TRUE(writeBytes(model, readBytes(testing::sharedModelsDir() + "/" + name)));
        expectResavedMapsRefused(model, dir);
    }
}

TEST(SkinMapCommand, RefusesAMeshThatDoesNotLieWithinTheFile) {
    TempDir dir;
    MdlDescription stray = simpleModel(16, 8);
    stray.triangles[1].vertex[2] = 40;
    const std::string model = testing::writeFixture(dir, "stray.mdl", buildMdl(stray));
    auto run = runSkinTool({"mesh", model, dir.file("map.png")});
    EXPECT_EQ(run.output.error, "Cannot open " + model + ": triangle 2 of " +
                                    std::to_string(stray.triangles.size()) +
                                    " uses vertex 40, outside 0 to " +
                                    std::to_string(stray.skinVertices.size() - 1) + "\n");
    MdlDescription lying = simpleModel(16, 8);
    lying.numTris = 100000;
    const std::string cut = testing::writeFixture(dir, "cut.mdl", buildMdl(lying));
    run = runSkinTool({"mesh", cut, dir.file("map.png")});
    EXPECT_NE(run.output.error.find("that its skin vertices and triangles need"), std::string::npos)
        << run.output.error;
    // The skin alone still exports.
    EXPECT_EQ(runSkinTool({"export", cut, dir.file("skin.png")}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("map.png")));
}

#if defined(__SANITIZE_ADDRESS__)
#define TERVOK_MEMORY_IS_SHADOWED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TERVOK_MEMORY_IS_SHADOWED 1
#endif
#endif

// A map of 8192 × 8192 pixels (64 MiB) is written a band at a time: the
// program holds no more than half of it at once (drawn whole, the map and
// the model came to 75 MB), and the map it writes is the skin enlarged, with
// the lines and dots drawn over it. Under AddressSanitizer its shadow and
// its held-back memory count too.
TEST(SkinMapCommand, HoldsABandOfALargeMapAtATime) {
#ifdef TERVOK_MEMORY_IS_SHADOWED
    constexpr long LimitKb = 56 * 1024;
#else
    constexpr long LimitKb = 32 * 1024;
#endif
    TempDir dir;
    MdlDescription large = simpleModel(1024, 1024);
    const std::string model = testing::writeFixture(dir, "large.mdl", buildMdl(large));
    const std::string png = dir.file("map.png");
    const testing::CommandResult run =
        testing::runCommand(dir.path(), TERVOK_PEAK_MEMORY_PROGRAM,
                            {TERVOK_SKIN_PROGRAM, "mesh", model, png, "--scale", "8"});
    int status = -1;
    long peakKb = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str(), "%d %ld", &status, &peakKb), 2) << run.out << run.err;
    EXPECT_EQ(status, 0);
    EXPECT_LT(peakKb, LimitKb) << "peak resident size";
    PngImage map;
    std::string error;
    ASSERT_TRUE(readPngImage(png.c_str(), map, error)) << error;
    ASSERT_EQ(map.width, 8192);
    ASSERT_EQ(map.height, 8192);
    const std::vector<std::uint8_t>& skin = large.skins[0];
    long kept = 0;
    for (int y = 0; y < map.height; y += 37) {
        for (int x = 0; x < map.width; x += 29) {
            const std::size_t at = static_cast<std::size_t>(y) * 8192 + static_cast<std::size_t>(x);
            kept += map.pixels[at] == skin[static_cast<std::size_t>(y / 8) * 1024 + x / 8] ? 1 : 0;
        }
    }
    // The tetrahedron's outline crosses the whole skin: most of it stays the skin.
    const long looked = ((8192 + 36) / 37) * ((8192 + 28) / 29);
    EXPECT_GT(kept, looked * 9 / 10);
    EXPECT_LT(kept, looked);
    // The line along the top edge, from the first corner's centre to the second's.
    EXPECT_NE(map.pixels[4 * 8192 + 4000], skin[500]);
}

} // namespace
} // namespace tervok
