// Frames and skins as PNG files: written indexed with the palette, read back
// as indices (indexed files) or RGBA (the rest), with clear reasons when a
// file cannot be read.

#include "platform/png/png_image.h"

#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "app/work_area.h"
#include "screen/palette.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

using testing::TempDir;

// Fills a frame with values that differ from pixel to pixel, so that shifted or swapped rows show
// up in a comparison. The width is widened to size_t before the multiplication, so the product is
// not worked out in int.
std::vector<std::uint8_t> patternFrame(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The cast keeps the low 8 bits: pixel 9 gives 279 + 1 = 280, stored as 24. Without the i
        // / 7 term the values would repeat every 256 pixels, which is every 4 rows in a frame 64
        // wide.
        pixels[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
    }
    return pixels;
}

// Gives an empty vector for a file that cannot be opened, just as for an empty one. Binary mode
// matters, since a PNG holds line-ending bytes that a text stream may change.
std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes when the function returns, so the bytes are in the file before a caller reads
// it.
void writeBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(IndexedPng, ReadsBackTheSameIndicesAndThePaletteWidened) {
    TempDir dir;
    const std::string path = dir.file("frame.png");
    const std::vector<std::uint8_t> frame = patternFrame(ScreenWidth, ScreenHeight);
    ASSERT_TRUE(writeIndexedPng(path.c_str(), frame.data(), ScreenWidth, ScreenHeight, Palette));

    PngImage image;
    std::string error;
    ASSERT_TRUE(readPngImage(path.c_str(), image, error)) << error;
    EXPECT_EQ(image.width, ScreenWidth);
    EXPECT_EQ(image.height, ScreenHeight);
    EXPECT_TRUE(image.indexed);
    EXPECT_EQ(image.pixels, frame);
    // ASSERT, because the loop below indexes all 256 entries.
    ASSERT_EQ(image.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& entry = Palette.entries[i];
        EXPECT_EQ(image.palette[i].red, widenColour(entry.red)) << i;
        EXPECT_EQ(image.palette[i].green, widenColour(entry.green)) << i;
        EXPECT_EQ(image.palette[i].blue, widenColour(entry.blue)) << i;
    }
    // Plain numbers, not worked out with widenColour, so a mistake in that function cannot hide by
    // appearing on both sides of the comparison.
    EXPECT_EQ(image.palette[254].red, 255);
    EXPECT_EQ(image.palette[15].green, 235);
}

TEST(IndexedPng, KeepsTheShapeOfASkin) {
    // Skins are of any size: an odd width shows rows mixed up.
    TempDir dir;
    const std::string path = dir.file("skin.png");
    // At 37 across, a row length rounded up to 40, say, would move the second row by 3 pixels.
    const std::vector<std::uint8_t> skin = patternFrame(37, 5);
    ASSERT_TRUE(writeIndexedPng(path.c_str(), skin.data(), 37, 5, Palette));
    PngImage image;
    std::string error;
    ASSERT_TRUE(readPngImage(path.c_str(), image, error)) << error;
    EXPECT_EQ(image.width, 37);
    EXPECT_EQ(image.height, 5);
    EXPECT_EQ(image.pixels, skin);
}

TEST(IndexedPng, FailsWithoutLeavingAFileWhereItCannotWrite) {
    TempDir dir;
    const std::vector<std::uint8_t> frame = patternFrame(4, 4);
    const std::string path = dir.file("no-such-folder/frame.png");
    EXPECT_FALSE(writeIndexedPng(path.c_str(), frame.data(), 4, 4, Palette));
    EXPECT_FALSE(writeIndexedPng(dir.file("empty.png").c_str(), frame.data(), 0, 4, Palette));
    // Width 0 must be refused without bytes left behind; fileBytes gives nothing whether the file
    // is absent or empty.
    EXPECT_TRUE(fileBytes(dir.file("empty.png")).empty());
}

// Images without a palette, written by libpng itself, and the RGBA pixels
// the read gives for them: opaque where the file has no alpha.
struct UnpalettedCase {
    // Used both as the file's name and as the label in failure messages.
    const char* name;
    png_uint_32 format;
    png_uint_32 width, height;
    // Samples in the order of the format, row after row without padding: 2 x 2 RGB takes 12 bytes,
    // 3 x 1 grey with alpha takes 6.
    std::vector<std::uint8_t> stored;
    // Four bytes a pixel. Grey 128 with alpha 64 becomes 128, 128, 128, 64: the grey is repeated
    // and not multiplied by the alpha.
    std::vector<std::uint8_t> rgba;
};

const UnpalettedCase UnpalettedCases[] = {
    {"rgb", PNG_FORMAT_RGB, 2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30},
     {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255}},
    {"grey_alpha", PNG_FORMAT_GA, 3, 1, {0, 255, 128, 64, 255, 0},
     {0, 0, 0, 255, 128, 128, 128, 64, 255, 255, 255, 0}},
};

TEST(ReadPng, GivesRgbaForImagesWithoutPalette) {
    TempDir dir;
    for (const UnpalettedCase& c : UnpalettedCases) {
        const std::string path = dir.file(std::string(c.name) + ".png");
        // libpng wants the structure zeroed and its version set before use.
        png_image request{};
        request.version = PNG_IMAGE_VERSION;
        request.width = c.width;
        request.height = c.height;
        request.format = c.format;
        // The zeros after the path and after the pixels mean no conversion to 8 bits and tightly
        // packed rows; the null stands for no colour map.
        ASSERT_NE(png_image_write_to_file(&request, path.c_str(), 0, c.stored.data(), 0, nullptr),
                  0)
            << c.name;

        PngImage image;
        std::string error;
        ASSERT_TRUE(readPngImage(path.c_str(), image, error)) << c.name << ": " << error;
        EXPECT_FALSE(image.indexed) << c.name;
        EXPECT_TRUE(image.palette.empty()) << c.name;
        EXPECT_EQ(image.pixels, c.rgba) << c.name;
    }
}

// Each test gets its own fixture, so its own folder, and breaks a fresh copy of a good file. Tests
// pass the bytes to readError, which writes them out, checks that the read fails and gives back
// the message.
class ReadBrokenPng : public ::testing::Test {
  protected:
    // A good indexed file to break in various ways.
    std::vector<char> goodFile() {
        const std::string path = dir.file("good.png");
        const std::vector<std::uint8_t> frame = patternFrame(64, 64);
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(writeIndexedPng(path.c_str(), frame.data(), 64, 64, Palette));
        return fileBytes(path);
    }
    std::string readError(const std::vector<char>& bytes) {
        const std::string path = dir.file("broken.png");
        writeBytes(path, bytes);
        PngImage image;
        std::string error;
        EXPECT_FALSE(readPngImage(path.c_str(), image, error));
        // A failed read must leave no half-filled image: the size stays 0 and there are no pixels.
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.pixels.empty());
        return error;
    }
    TempDir dir;
};

TEST_F(ReadBrokenPng, SaysWhenAFileIsNoPng) {
    EXPECT_NE(readError({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}).find("is not a PNG file"),
              std::string::npos);
    // An empty file counts as no PNG, not as a truncated one.
    EXPECT_NE(readError({}).find("is not a PNG file"), std::string::npos);
}

TEST_F(ReadBrokenPng, SaysWhenAFileEndsEarly) {
    // The signature takes 8 bytes and the header chunk 25, so 12 cuts inside the header chunk, 40
    // shortly after its end at 33, and 300 further on.
    for (const std::size_t keep : {std::size_t{12}, std::size_t{40}, std::size_t{300}}) {
        std::vector<char> bytes = goodFile();
        // Were the file shorter than this, resize would pad it with zeros instead of cutting it.
        ASSERT_GT(bytes.size(), keep);
        bytes.resize(keep);
        EXPECT_NE(readError(bytes).find("is truncated"), std::string::npos) << keep;
    }
}

TEST_F(ReadBrokenPng, SaysWhenAFileIsDamaged) {
    std::vector<char> bytes = goodFile();
    // The header's data starts at byte 16 with four bytes of width, so byte 20 is the top byte of
    // the height. The chunk's length is untouched and no bytes are missing, so the message must
    // say damaged, not truncated.
    bytes[20] ^= 0x40; // inside the header chunk: its check sum no longer matches
    const std::string error = readError(bytes);
    EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
}

TEST_F(ReadBrokenPng, SaysWhenAFileCannotBeOpened) {
    PngImage image;
    std::string error;
    EXPECT_FALSE(readPngImage(dir.file("absent.png").c_str(), image, error));
    EXPECT_NE(error.find("Cannot open"), std::string::npos) << error;
    // The message has to name the file as well as the reason.
    EXPECT_NE(error.find("absent.png"), std::string::npos) << error;
}

} // namespace
} // namespace tervok
