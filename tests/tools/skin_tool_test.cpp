// tervok-skin export and import, run in this process on real files: the round
// trip, what an import changes, how colours are taken, and every refusal.

#include "tools/skin/skin_tool.h"

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "model/model_image.h"
#include "platform/png/png_image.h"
#include "tests/tools/skin_fixtures.h"

namespace tervok {
namespace {

using testing::programColours;
using testing::runSkinTool;
using testing::skinPattern;
using testing::TempDir;
using testing::threeSkinModel;
using testing::writePalettedPng;
using testing::writePng;

// Reads the PNG back and returns its pixels as palette indices. The checks are EXPECT because
// googletest allows ASSERT only in functions that return void.
std::vector<std::uint8_t> pngIndices(const std::string& path, int width, int height) {
    PngImage image;
    std::string error;
    EXPECT_TRUE(readPngImage(path.c_str(), image, error)) << error;
    EXPECT_TRUE(image.indexed);
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    return image.pixels;
}

TEST(SkinExport, WritesTheWholeSkinOfThatNumberWithTheProgramsPalette) {
    // Taller than the screen: all 260 rows go out, not the 200 shown.
    TempDir dir;
    const MdlDescription description = threeSkinModel(16, 260);
    const std::string model = testing::writeFixture(dir, "tall.mdl", buildMdl(description));
    const std::string png = dir.file("out.png");

    const auto run = runSkinTool({"export", model, png, "2"});
    ASSERT_EQ(run.status, 0) << run.output.error;
    EXPECT_EQ(run.output.report, "Skin 2 of " + model + " (16x260) written to " + png + "\n");
    EXPECT_EQ(pngIndices(png, 16, 260), description.skins[1]);
    PngImage image;
    std::string error;
    ASSERT_TRUE(readPngImage(png.c_str(), image, error)) << error;
    ASSERT_EQ(image.palette.size(), 256u);
    const std::vector<std::uint8_t> colours = programColours();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(image.palette[i].red, colours[3 * i]) << i;
        EXPECT_EQ(image.palette[i].green, colours[3 * i + 1]) << i;
        EXPECT_EQ(image.palette[i].blue, colours[3 * i + 2]) << i;
    }
}

TEST(SkinExport, TakesTheFirstSkinWhenNoNumberIsGiven) {
    TempDir dir;
    const MdlDescription description = threeSkinModel(8, 4);
    const std::string model = testing::writeFixture(dir, "m.mdl", buildMdl(description));
    const std::string png = dir.file("out.png");
    ASSERT_EQ(runSkinTool({"export", model, png}).status, 0);
    EXPECT_EQ(pngIndices(png, 8, 4), description.skins[0]);
}

// The expected file is built again from the same description with only skins[2] exchanged, and the
// whole files are compared. A changed header, a shifted offset or a touched byte of another skin
// would fail it as well.
TEST(SkinImport, ChangesOnlyThePixelsOfThatSkin) {
    TempDir dir;
    MdlDescription description = threeSkinModel(12, 5);
    const std::string model = testing::writeFixture(dir, "m.mdl", buildMdl(description));
    const std::string png = dir.file("new.png");
    const std::vector<std::uint8_t> painted = skinPattern(12, 5, 9);
    ASSERT_TRUE(writePalettedPng(png, 12, 5, painted, programColours()));

    const auto run = runSkinTool({"import", model, png, "3"});
    ASSERT_EQ(run.status, 0) << run.output.error;
    description.skins[2] = painted;
    EXPECT_EQ(readBytes(model), buildMdl(description));
    // Nothing is left beside it: the new file was renamed over the model.
    EXPECT_EQ(testing::folderEntries(dir.path()), (std::vector<std::string>{"m.mdl", "new.png"}));
}

// A palette that is shorter but agrees with the program's entry by entry counts as the same
// palette, so the indices have to be kept.
TEST(SkinImport, TakesTheIndicesOfAShortenedProgramPalette) {
    TempDir dir;
    MdlDescription description = threeSkinModel(4, 2);
    const std::string model = testing::writeFixture(dir, "m.mdl", buildMdl(description));
    const std::string png = dir.file("short.png");
    // 48 is black as 0 is: taken as a colour it would turn into 0.
    const std::vector<std::uint8_t> painted = {48, 0, 1, 2, 3, 4, 5, 48};
    ASSERT_TRUE(writePalettedPng(png, 4, 2, painted, programColours(49)));
    const auto run = runSkinTool({"import", model, png});
    ASSERT_EQ(run.status, 0) << run.output.error;
    description.skins[0] = painted;
    EXPECT_EQ(readBytes(model), buildMdl(description));
}

// The model's skin 1 after importing the image, and the tool's report.
struct Imported {
    std::vector<std::uint8_t> skin;
    // The report from after its first ": ", so it begins with the count of changed pixels, as in
    // "9 of 9 pixels changed".
    std::string report;
};

// Writes a fresh three-skin model of the given size as m.mdl, imports the PNG without a skin
// number and cuts skin 1 out of the resulting file. As the model is written anew on each call, a
// second call with the same folder does not see the first import.
Imported importImage(const TempDir& dir, int width, int height, const std::string& png) {
    const std::string model =
        testing::writeFixture(dir, "m.mdl", buildMdl(threeSkinModel(width, height)));
    const auto run = runSkinTool({"import", model, png});
    EXPECT_EQ(run.status, 0) << run.output.error;
    const std::vector<std::uint8_t> bytes = readBytes(model);
    // Skin 1 begins after the 84-byte header and its own 4-byte group word, 84 + 4 = 88. This
    // holds for any skin size, since no other skin comes before it.
    const auto pixels = bytes.begin() + 88;
    return {{pixels, pixels + width * height},
            run.output.report.substr(run.output.report.find(": ") + 2)};
}

// Pixel i gets the colour of palette entry i, so a 16x16 image covers all 256 entries. RGB carries
// no indices, so the import has to find each one from the colour alone and settle which of several
// equal entries to take.
TEST(SkinImport, GivesAnRgbImageOfPaletteColoursTheSameIndices) {
    // Every entry once; where entries share a colour, the index the skin has
    // there where it is one of them, else the first of them.
    TempDir dir;
    std::vector<std::uint8_t> rgb;
    std::vector<std::uint8_t> expected;
    const std::vector<std::uint8_t> colours = programColours();
    // Has to be the pattern threeSkinModel gives skin 1, because the expected indices and the
    // changed count are worked out from it.
    const std::vector<std::uint8_t> current = skinPattern(16, 16, 1);
    auto sameColour = [&](int a, int b) {
        return std::equal(colours.begin() + 3 * a, colours.begin() + 3 * a + 3,
                          colours.begin() + 3 * b);
    };
    for (int i = 0; i < 256; ++i) {
        rgb.insert(rgb.end(), colours.begin() + 3 * i, colours.begin() + 3 * i + 3);
        // Ends at i at the latest, since an entry has its own colour. For entry 48 it stops at
        // once at 0, the first black.
        int first = 0;
        while (!sameColour(first, i)) {
            ++first;
        }
        // A pixel whose present index already shows the wanted colour keeps it, so importing an
        // unchanged picture as RGB does not alter the skin.
        expected.push_back(sameColour(current[i], i) ? current[i]
                                                     : static_cast<std::uint8_t>(first));
    }
    ASSERT_TRUE(writePng(dir.file("rgb.png"), 16, 16, PNG_FORMAT_RGB, rgb));
    const Imported imported = importImage(dir, 16, 16, dir.file("rgb.png"));
    EXPECT_EQ(imported.skin, expected);
    long changed = 0;
    for (int i = 0; i < 256; ++i) {
        changed += expected[i] != current[i] ? 1 : 0;
    }
    ASSERT_GT(changed, 0);
    EXPECT_NE(imported.report.find(" of 256 pixels changed: " + std::to_string(changed) +
                                   " to exact colours, 0 to the nearest\n"),
              std::string::npos)
        << imported.report;
    // Most entries are the first of their colour and keep their own index.
    EXPECT_EQ(imported.skin[17], 17);
    EXPECT_EQ(imported.skin[250], 250);
    EXPECT_EQ(imported.skin[254], 224);
}

// The alpha values differ and must not matter: pure white with alpha 7 still gives 224, and (215,
// 0, 0) with alpha 0 still gives 250.
TEST(SkinImport, MapsOffPaletteColoursToTheNearestEntry) {
    // By squared distance, (6, 6, 6) lies 4 + 4 + 4 = 12 from entry 191 with (4, 8, 4), but 36 +
    // 36 + 36 = 108 from black.
    struct Case {
        std::uint8_t rgba[4];
        std::uint8_t index;
    } cases[] = {
        {{254, 1, 1, 255}, 251},  {{6, 6, 6, 255}, 191},     {{128, 128, 128, 255}, 8},
        {{100, 50, 200, 0}, 213}, {{255, 0, 255, 255}, 144}, {{0, 90, 0, 255}, 55},
        {{0, 0, 56, 128}, 221},   {{215, 0, 0, 0}, 250},     {{255, 255, 255, 7}, 224},
    };
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint8_t> expected;
    for (const Case& c : cases) {
        rgba.insert(rgba.end(), c.rgba, c.rgba + 4);
        expected.push_back(c.index);
    }
    TempDir dir;
    const int count = static_cast<int>(std::size(cases));
    ASSERT_TRUE(writePng(dir.file("rgba.png"), count, 1, PNG_FORMAT_RGBA, rgba));
    const Imported imported = importImage(dir, count, 1, dir.file("rgba.png"));
    EXPECT_EQ(imported.skin, expected);
    // Only the first line of the report is compared. The two exact ones are (215, 0, 0) and (255,
    // 255, 255), entries 250 and 224; the other seven have no entry of their own.
    EXPECT_EQ(imported.report.substr(0, imported.report.find('\n')),
              "9 of 9 pixels changed: 2 to exact colours, 7 to the nearest");
}

TEST(SkinImport, MapsGreyAndOtherPalettes) {
    TempDir dir;
    ASSERT_TRUE(writePng(dir.file("grey.png"), 4, 1, PNG_FORMAT_GRAY, {0, 12, 128, 255}));
    Imported imported = importImage(dir, 4, 1, dir.file("grey.png"));
    EXPECT_EQ(imported.skin, (std::vector<std::uint8_t>{0, 1, 8, 224}));
    EXPECT_NE(imported.report.find(": 3 to exact colours, 1 to the nearest\n"), std::string::npos)
        << imported.report;

    // The program's palette back to front: every pixel an exact colour.
    std::vector<std::uint8_t> reversed;
    const std::vector<std::uint8_t> colours = programColours();
    // Entry j of the file holds the program's colour 255 - j, so the pixel values 238, 5, 1 and
    // 207 stand for the program's 17, 250, 254 and 48. The last two share a colour with a lower
    // entry and come out as 224 and 0.
    for (int i = 255; i >= 0; --i) {
        reversed.insert(reversed.end(), colours.begin() + 3 * i, colours.begin() + 3 * i + 3);
    }
    ASSERT_TRUE(writePalettedPng(dir.file("reversed.png"), 4, 1,
                                 {255 - 17, 255 - 250, 255 - 254, 255 - 48}, reversed));
    imported = importImage(dir, 4, 1, dir.file("reversed.png"));
    EXPECT_EQ(imported.skin, (std::vector<std::uint8_t>{17, 250, 224, 0}));
    EXPECT_NE(imported.report.find(": 4 to exact colours, 0 to the nearest\n"), std::string::npos)
        << imported.report;
}

} // namespace
} // namespace tervok

namespace tervok {
namespace {

// A model with three 16×8 skins beside PNG files of every kind of fault.
class SkinRefusal : public ::testing::Test {
  protected:
    // Runs before each test on a new fixture object with its own folder. The model and good.png
    // agree in size, so a refusal comes from what the test itself puts wrong. A fatal failure here
    // keeps the test body from running.
    void SetUp() override {
        model = testing::writeFixture(dir, "m.mdl", buildMdl(threeSkinModel(16, 8)));
        original = readBytes(model);
        good = dir.file("good.png");
        ASSERT_TRUE(writePalettedPng(good, 16, 8, skinPattern(16, 8, 5), programColours()));
    }

    // The run fails with exactly this line and leaves the model and the
    // folder as they were.
    void expectRefusal(const std::vector<std::string>& arguments, const std::string& line) {
        // Taken at each call, not once in SetUp, because tests add files of their own between
        // calls.
        const std::vector<std::string> before = testing::folderEntries(dir.path());
        const auto run = runSkinTool(arguments);
        EXPECT_EQ(run.status, SkinToolFailure);
        EXPECT_EQ(run.output.error, line + "\n");
        EXPECT_EQ(run.output.report, "");
        // Only the fixture's own model is compared. A test that hands the tool another model file
        // has to compare that one itself.
        EXPECT_EQ(readBytes(model), original);
        // Compares names, so an output file or a temporary file left behind by a failed run shows
        // up here.
        EXPECT_EQ(testing::folderEntries(dir.path()), before);
    }

    // Writes the first keep bytes of good.png under the given name and, when flip is not 0,
    // inverts bit 6 of the byte at that offset. flip therefore has to be below keep, and byte 0
    // cannot be flipped.
    std::string writeDamaged(const std::string& name, std::size_t keep, std::size_t flip = 0) {
        std::vector<std::uint8_t> bytes = readBytes(good);
        bytes.resize(keep);
        if (flip != 0) {
            bytes[flip] ^= 0x40;
        }
        return testing::writeFixture(dir, name, bytes);
    }

    TempDir dir;
    std::string model;
    std::string good;
    std::vector<std::uint8_t> original;
};

TEST_F(SkinRefusal, SkinNumbersOutsideTheModel) {
    expectRefusal({"import", model, good, "0"}, model + " has no skin 0: its skins are 1 to 3");
    expectRefusal({"import", model, good, "4"}, model + " has no skin 4: its skins are 1 to 3");
    expectRefusal({"import", model, good, "-1"}, model + " has no skin -1: its skins are 1 to 3");
    // 20 nines do not fit in 64 bits, whose largest value is 18446744073709551615. The number has
    // to come back as it was typed, not wrapped or clipped to another one.
    expectRefusal({"import", model, good, "99999999999999999999"},
                  model + " has no skin 99999999999999999999: its skins are 1 to 3");
    expectRefusal({"export", model, dir.file("out.png"), "4"},
                  model + " has no skin 4: its skins are 1 to 3");
    // None of these is K or K.P with digits on both sides of a single dot. They get their own
    // message, unlike -1 and 0, which read as numbers but name no skin.
    for (const char* bad : {"2x", "", "1.", ".1", "1.2.3", "1.x"}) {
        expectRefusal({"import", model, good, bad},
                      std::string("Skin \"") + bad +
                          "\" is neither a skin number K nor a picture K.P");
    }
    // 2.2 is well formed, so it gets past the reading of the argument and fails on the model,
    // where skin 2 is no group.
    expectRefusal({"export", model, dir.file("out.png"), "2.2"},
                  "Skin 2 of " + model + " is a single picture: it has no picture 2");

    const std::string single = testing::writeFixture(dir, "one.mdl", buildMdl(simpleModel()));
    const std::vector<std::uint8_t> singleBytes = readBytes(single);
    expectRefusal({"import", single, good, "2"}, single + " has no skin 2: it has 1 skin");
    EXPECT_EQ(readBytes(single), singleBytes);
}

TEST_F(SkinRefusal, ImagesThatCannotBeTheSkin) {
    // 8x16 and 16x8 both have 128 pixels, so a comparison of pixel counts would let this image
    // through; width and height have to be compared each.
    const std::string wrongSize = dir.file("wrong.png");
    ASSERT_TRUE(writePalettedPng(wrongSize, 8, 16, skinPattern(8, 16, 5), programColours()));
    expectRefusal({"import", model, wrongSize, "2"},
                  wrongSize + " is 8x16, but skin 2 of " + model + " is 16x8");

    const std::size_t size = readBytes(good).size();
    const std::string truncated = writeDamaged("truncated.png", size / 2);
    expectRefusal({"import", model, truncated},
                  truncated + " is truncated: the file ends too early");
    // A PNG has 8 signature bytes, then 8 for the length and type of the first chunk, so 20 bytes
    // end after the 4-byte width and before the height.
    const std::string headerOnly = writeDamaged("header.png", 20);
    expectRefusal({"import", model, headerOnly},
                  headerOnly + " is truncated: the file ends too early");
    // A bit flipped in the check sum of the image data.
    const std::string damaged = writeDamaged("damaged.png", size, size - 14);
    // The closing IEND chunk takes the last 12 bytes, so the 4 check sum bytes of the image data
    // before it lie at size - 16 to size - 13, and size - 14 is among them.
    expectRefusal({"import", model, damaged}, damaged + " is damaged: IDAT: CRC error");

    expectRefusal({"import", model, model}, model + " is not a PNG file");
    expectRefusal({"import", model, dir.file("none.png")},
                  "Cannot open " + dir.file("none.png") + ": No such file or directory");

    // Pixel (3, 1) uses an entry the file's palette of two does not have.
    std::vector<std::uint8_t> indices(16 * 8, 1);
    // Index 19 is row 1, column 3 at a width of 16: 1 * 16 + 3. The palette has only the entries 0
    // and 1, so 2 is the first index past it.
    indices[19] = 2;
    const std::string pastPalette = dir.file("past.png");
    ASSERT_TRUE(writePalettedPng(pastPalette, 16, 8, indices, {0, 0, 0, 255, 255, 255}));
    expectRefusal({"import", model, pastPalette},
                  pastPalette + " is damaged: pixel (3, 1) uses colour 2 of a palette of 2");
}

TEST_F(SkinRefusal, ModelsWhoseSkinsDoNotLieWithinTheFile) {
    expectRefusal({"import", dir.file("none.mdl"), good},
                  "Cannot open " + dir.file("none.mdl") + ": No such file or directory");
    expectRefusal({"export", dir.path(), dir.file("out.png")},
                  "Cannot open " + dir.path() + ": it is a folder");
    // A line break or an escape sequence in a name cannot split the line.
    expectRefusal({"export", dir.file("line\nbreak\x1b[2J.mdl"), dir.file("out.png")},
                  "Cannot open " + dir.path() +
                      "/line\\nbreak\\e[2J.mdl: No such file or directory");
    // Skin 3 runs 10 bytes past the end of the file.
    std::vector<std::uint8_t> cut = original;
    // Three skins of 4 + 128 bytes after the 84-byte header need 480 bytes, and 470 are kept. The
    // import names skin 1, which is complete, and is still refused: the file has to hold all its
    // skins.
    cut.resize(84 + 3 * (4 + 16 * 8) - 10);
    const std::string damaged = testing::writeFixture(dir, "cut.mdl", cut);
    expectRefusal({"import", damaged, good, "1"},
                  "Cannot open " + damaged + ": " + std::to_string(cut.size()) +
                      " bytes, shorter than the " + std::to_string(cut.size() + 10) +
                      " that skin 3 of 3 needs");
    EXPECT_EQ(readBytes(damaged), cut);
    // 83 bytes is the longest file that is still too short for a header. It does start with IDPO,
    // so the message speaks of the length and not of the file's kind.
    const std::string shortHeader = testing::writeFixture(
        dir, "short.mdl", std::vector<std::uint8_t>(original.begin(), original.begin() + 83));
    expectRefusal({"export", shortHeader, dir.file("out.png")},
                  "Cannot open " + shortHeader + ": 83 bytes, shorter than the 84-byte header");
    // Shorter than the identifier: no model file, as one with another.
    const std::pair<std::size_t, const char*> tiny[] = {
        {0, "not a model file: it is empty"},
        {1, "not a model file: it is only \"I\", not \"IDPO\""},
        {3, "not a model file: it is only \"IDP\", not \"IDPO\""},
    };
    // Each round overwrites tiny.mdl with the first 0, 1 or 3 bytes of the model. These are below
    // 84 bytes too, yet the missing identifier is reported before the length.
    for (const auto& [size, reason] : tiny) {
        const std::string file = testing::writeFixture(
            dir, "tiny.mdl", std::vector<std::uint8_t>(original.begin(), original.begin() + long(size)));
        expectRefusal({"info", file}, "Cannot open " + file + ": " + reason);
    }
    MdlDescription lying = threeSkinModel(16, 8);
    lying.skinGroups[1] = 1; // a group whose count is the first pixels: far past the end
    const std::string group = testing::writeFixture(dir, "lying.mdl", buildMdl(lying));
    const auto run = runSkinTool({"export", group, dir.file("out.png"), "1"});
    EXPECT_EQ(run.status, SkinToolFailure);
    EXPECT_NE(run.output.error.find("that skin 2 of 3 needs"), std::string::npos)
        << run.output.error;

    // Counts whose product passes the 64-bit range (found by the fuzzer).
    MdlDescription huge = threeSkinModel(16, 8);
    // Width, height and picture count are each 2147483647, the last written as the little-endian
    // bytes FF FF FF 7F. Their product is near 2 to the 93rd, so multiplying them in 64 bits would
    // overflow.
    huge.skinWidth = 0x7FFFFFFF;
    huge.skinHeight = 0x7FFFFFFF;
    huge.skinGroups[0] = 1;
    huge.skins[0] = {0xFF, 0xFF, 0xFF, 0x7F};
    const std::string vast = testing::writeFixture(dir, "vast.mdl", buildMdl(huge));
    const auto refused = runSkinTool({"export", vast, dir.file("out.png")});
    EXPECT_EQ(refused.status, SkinToolFailure);
    // Its sum stops at the 64-bit limit, which is no number to act on: the
    // counts that led there are.
    EXPECT_NE(refused.output.error.find(" bytes, far shorter than skin 1 of 3 needs (a group of "
                                        "2147483647 pictures of 2147483647x2147483647)"),
              std::string::npos)
        << refused.output.error;
    EXPECT_EQ(refused.output.error.find("9223372036854775807"), std::string::npos);
}

// A file that is no model at all (a text, a picture given by mistake) is
// refused as that, by its first bytes, and its name is shown escaped.
TEST_F(SkinRefusal, FilesThatAreNoModelsAndNamesThatWouldReadReversed) {
    const std::string readme = testing::sourceDir() + "/README.md";
    expectRefusal({"info", readme},
                  "Cannot open " + readme + ": not a model file: it starts with \"# te\", not "
                                            "\"IDPO\"");
    const std::string png = dir.file("skin.png");
    ASSERT_EQ(runSkinTool({"export", model, png}).status, 0);
    expectRefusal({"import", png, png},
                  "Cannot open " + png + ": not a model file: it starts with \"\\x89PNG\", not "
                                         "\"IDPO\"");
    // A right-to-left override would show "abmdl.mpl" for this name.
    const std::string reversed = dir.file("ab\xe2\x80\xaelpm.mdl");
    // The bytes E2 80 AE are U+202E in UTF-8. The file is not created, so its name appears in the
    // message about opening it.
    expectRefusal({"info", reversed},
                  "Cannot open " + dir.path() + "/ab\\xE2\\x80\\xAElpm.mdl: No such file or directory");
}

// tervok-skin info names the model as the console does: nothing in the name
// hides, reorders or breaks the line, and a backslash reads as itself.
TEST_F(SkinRefusal, InfoNamesTheModelWithHiddenCharactersAndBackslashesEscaped) {
    // name is what the file is called, shown what the report has to print. The first name holds a
    // real backslash and an n; doubling the backslash keeps it from reading as an escaped line
    // break.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"a\\nb.mdl", "a\\\\nb.mdl"},
        {"arabic\xd8\x9cmark.mdl", "arabic\\xD8\\x9Cmark.mdl"},         // U+061C
        {"mongol\xe1\xa0\x8e.mdl", "mongol\\xE1\\xA0\\x8E.mdl"},     // U+180E
        {"filler\xe1\x85\x9f.mdl", "filler\\xE1\\x85\\x9F.mdl"},     // U+115F
        {"para\xe2\x80\xa9.mdl", "para\\xE2\\x80\\xA9.mdl"},         // U+2029
        {"plus\xe2\x81\xa4.mdl", "plus\\xE2\\x81\\xA4.mdl"},         // U+2064
    };
    for (const auto& c : cases) {
        const std::string named = dir.file(c.name);
        ASSERT_TRUE(writeBytes(named, readBytes(model)));
        const auto run = runSkinTool({"info", named});
        EXPECT_EQ(run.status, 0) << run.output.error;
        EXPECT_TRUE(run.output.report.starts_with("file:       " + dir.path() + "/" + c.shown + "\n"))
            << run.output.report;
    }
}

TEST_F(SkinRefusal, OutputsThatAreTheModelOrCannotBeWritten) {
    expectRefusal({"export", model, model},
                  "Cannot write " + model + ": it is the model file itself");
    // The link has another name but leads to the model, so comparing the two paths as text would
    // not notice that they are one file.
    ASSERT_EQ(::symlink(model.c_str(), dir.file("link.png").c_str()), 0);
    expectRefusal({"export", model, dir.file("link.png")},
                  "Cannot write " + dir.file("link.png") + ": it is the model file itself");
    ASSERT_EQ(::unlink(dir.file("link.png").c_str()), 0);

    const std::string nowhere = dir.file("no-such-folder/out.png");
    expectRefusal({"export", model, nowhere},
                  "Cannot write " + nowhere + ": cannot open the folder " +
                      dir.file("no-such-folder/") + ": No such file or directory");
    ASSERT_EQ(::mkdir(dir.file("folder.png").c_str(), 0755), 0);
    expectRefusal({"export", model, dir.file("folder.png")},
                  "Cannot write " + dir.file("folder.png") + ": it is a folder");
    ASSERT_EQ(::rmdir(dir.file("folder.png").c_str()), 0);

    // Skins 0 wide still have their group words, so skin 2 is found in the model and the export
    // fails only for want of pixels.
    MdlDescription empty = threeSkinModel(0, 8);
    const std::string emptyModel = testing::writeFixture(dir, "empty.mdl", buildMdl(empty));
    expectRefusal({"export", emptyModel, dir.file("out.png"), "2"},
                  "Skin 2 of " + emptyModel + " is 0x8: no pixels to write");
}

TEST(SkinToolCommandLine, RefusesWhatItCannotRead) {
    const std::string usage =
        "Usage: tervok-skin export|import|mesh|info|paint MODEL ... (--help tells more)\n";
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"export"},
        {"export", "m.mdl"},
        {"draw", "m.mdl", "s.png"},
        {"import", "m.mdl", "s.png", "1", "extra"},
        {"info"},
        {"info", "m.mdl", "1"},
    };
    // m.mdl is not created here, so the arguments have to be judged before any file is opened;
    // otherwise the message would be about the file.
    for (const auto& arguments : wrong) {
        const auto run = runSkinTool(arguments);
        EXPECT_EQ(run.status, SkinToolFailure) << arguments.size();
        EXPECT_EQ(run.output.error, usage) << arguments.size();
    }
    for (const auto& bad :
         std::vector<std::vector<std::string>>{{"export", "m.mdl", "o.png", "--scale", "2"},
                                               {"import", "m.mdl", "i.png", "--frame", "2"}}) {
        const auto run = runSkinTool(bad);
        EXPECT_EQ(run.status, SkinToolFailure);
        EXPECT_EQ(run.output.error, "tervok-skin " + bad[0] + " has no option " + bad[3] + "\n");
    }
}

} // namespace
} // namespace tervok
