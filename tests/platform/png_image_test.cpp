// Frames and skins as PNG files: written indexed with the palette, read back
// as indices (indexed files) or RGBA (the rest), with clear reasons when a
// file cannot be read.

#include "platform/png/png_image.h"

#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "app/work_area.h"
#include "screen/palette.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

using testing::TempDir;

// Neighbouring values differ by 31 or 32 modulo 256, so a pixel that lands one place off shows.
// The cast wraps the sum into a byte, which also spreads the values over the palette's range.
std::vector<std::uint8_t> patternFrame(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
    }
    return pixels;
}

// A file that cannot be opened gives an empty vector, the same as a file of no bytes; callers that
// need content must check the size themselves.
std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for output truncates, so a test may write the same path again and again without bytes of
// a longer earlier file staying behind.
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
    // Stops the test here if the size is wrong, since the loop below indexes all 256 entries.
    ASSERT_EQ(image.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& entry = Palette.entries[i];
        EXPECT_EQ(image.palette[i].red, widenColour(entry.red)) << i;
        EXPECT_EQ(image.palette[i].green, widenColour(entry.green)) << i;
        EXPECT_EQ(image.palette[i].blue, widenColour(entry.blue)) << i;
    }
    // Fixed numbers beside the loop: the loop takes its expected values from widenColour, so an
    // error in that function could pass it unseen. These two pin 63 to 255 and 58 to 235.
    EXPECT_EQ(image.palette[254].red, 255);
    EXPECT_EQ(image.palette[15].green, 235);
}

TEST(IndexedPng, KeepsTheShapeOfASkin) {
    // Skins are of any size: an odd width shows rows mixed up.
    TempDir dir;
    const std::string path = dir.file("skin.png");
    // At width 37 the pixel below the first is index 37: 37 * 31 + 37 / 7 = 1152, which wraps to
    // 128, while the first pixel is 0. A reader that padded rows to four bytes would shift each
    // row by three more pixels and fail the comparison.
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
    // The folder exists this time, so it is the width of zero that must make the write fail; the
    // line after checks that no bytes were left under that name.
    EXPECT_FALSE(writeIndexedPng(dir.file("empty.png").c_str(), frame.data(), 0, 4, Palette));
    EXPECT_TRUE(fileBytes(dir.file("empty.png")).empty());
}

// Images without a palette, written by libpng itself, and the RGBA pixels
// the read gives for them: opaque where the file has no alpha.
struct UnpalettedCase {
    // The name serves as the file's base name and as the label of a failure. The stored bytes are
    // tightly packed in the channel order of format; rgba always has four bytes a pixel, whatever
    // the format.
    const char* name;
    png_uint_32 format;
    png_uint_32 width, height;
    std::vector<std::uint8_t> stored;
    std::vector<std::uint8_t> rgba;
};

// The rgb case grows from 12 bytes to 16 by an alpha of 255 after each pixel. In the grey case the
// pair 128, 64 becomes 128, 128, 128, 64: the grey is repeated for the three colours and not
// multiplied by the alpha.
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
        png_image request{};
        // libpng's simplified interface refuses a request whose version is not set.
        request.version = PNG_IMAGE_VERSION;
        request.width = c.width;
        request.height = c.height;
        request.format = c.format;
        // The zeros mean no conversion from 16 to 8 bits and rows that follow each other without
        // padding; there is no colour map, hence the null. The call returns zero on failure.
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

// Each test gets a fixture of its own, and so a fresh folder. The tests take the bytes of
// goodFile, spoil them, and pass them to readError, which expects the read to fail and hands back
// the reason for the test to search.
class ReadBrokenPng : public ::testing::Test {
  protected:
    // A good indexed file to break in various ways.
    std::vector<char> goodFile() {
        const std::string path = dir.file("good.png");
        const std::vector<std::uint8_t> frame = patternFrame(64, 64);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
        // function that returns one. The same holds in readError.
        EXPECT_TRUE(writeIndexedPng(path.c_str(), frame.data(), 64, 64, Palette));
        return fileBytes(path);
    }
    std::string readError(const std::vector<char>& bytes) {
        const std::string path = dir.file("broken.png");
        writeBytes(path, bytes);
        PngImage image;
        std::string error;
        EXPECT_FALSE(readPngImage(path.c_str(), image, error));
        // A failed read must also leave the image empty, so that no caller takes a half-read
        // picture for a whole one.
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.pixels.empty());
        return error;
    }
    TempDir dir;
};

TEST_F(ReadBrokenPng, SaysWhenAFileIsNoPng) {
    // Ten bytes are enough to hold the eight-byte PNG signature, so it is their content that
    // decides here. The empty file below must give the same reason, not the one for a truncated
    // file.
    EXPECT_NE(readError({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}).find("is not a PNG file"),
              std::string::npos);
    EXPECT_NE(readError({}).find("is not a PNG file"), std::string::npos);
}

TEST_F(ReadBrokenPng, SaysWhenAFileEndsEarly) {
    // The signature takes 8 bytes and the header chunk 25, so 12 stops after the header chunk's
    // length and 40 stops 7 bytes into the next chunk. At 300 the file ends before any image data,
    // as the 768 palette bytes must come first.
    for (const std::size_t keep : {std::size_t{12}, std::size_t{40}, std::size_t{300}}) {
        std::vector<char> bytes = goodFile();
        ASSERT_GT(bytes.size(), keep);
        bytes.resize(keep);
        EXPECT_NE(readError(bytes).find("is truncated"), std::string::npos) << keep;
    }
}

TEST_F(ReadBrokenPng, SaysWhenAFileIsDamaged) {
    std::vector<char> bytes = goodFile();
    // Bytes 16 to 19 hold the width and 20 to 23 the height, so this turns a height of 64 into
    // 0x40000040.
    bytes[20] ^= 0x40; // inside the header chunk: its check sum no longer matches
    const std::string error = readError(bytes);
    EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
}

TEST_F(ReadBrokenPng, SaysWhenAFileCannotBeOpened) {
    PngImage image;
    std::string error;
    EXPECT_FALSE(readPngImage(dir.file("absent.png").c_str(), image, error));
    EXPECT_NE(error.find("Cannot open"), std::string::npos) << error;
    EXPECT_NE(error.find("absent.png"), std::string::npos) << error;
}

// ---- Image data that goes on past the image's last row.

void appendBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    // Highest byte first, as PNG stores its numbers: 296 is 0x128 and gives 00 00 01 28.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void appendChunk(std::vector<std::uint8_t>& file, const char* type,
                 const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, while the check sum covers the type and the data but not
    // the length. That is why the start of the checked bytes is noted only after the length has
    // been appended.
    appendBigEndian(file, static_cast<std::uint32_t>(data.size()));
    const std::size_t checked = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    appendBigEndian(file, static_cast<std::uint32_t>(::crc32(
                              0, file.data() + checked, static_cast<uInt>(file.size() - checked))));
}

// An 8-bit grey width × height image, its rows unfiltered, whose one zlib
// stream holds `extra` zero bytes after them, split into IDAT chunks of
// `chunkBytes`.
std::vector<std::uint8_t> greyImageWithExtraData(std::uint32_t width, std::uint32_t height,
                                                 std::size_t extra, std::size_t chunkBytes) {
    std::vector<std::uint8_t> raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Filter type 0 leaves the row as it is. Every row carries this byte, so a row inflates to
        // width + 1 bytes.
        raw.push_back(0);
        for (std::uint32_t x = 0; x < width; ++x) {
            raw.push_back(static_cast<std::uint8_t>(x * 7 + y));
        }
    }
    // Added before compression, so the extra bytes belong to the same valid zlib stream and only
    // their number is wrong for the image.
    raw.resize(raw.size() + extra, 0);
    uLongf packedSize = ::compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    // packedSize goes in as the room available and comes back as the bytes used, hence the resize
    // after it. Level 9 shrinks 64 MiB of zeros to some tens of kilobytes.
    EXPECT_EQ(::compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                          9),
              Z_OK);
    packed.resize(packedSize);

    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    appendBigEndian(ihdr, width);
    appendBigEndian(ihdr, height);
    // Bit depth 8, colour type 0 for grey, then the standard compression and filter methods and no
    // interlace.
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
    appendChunk(file, "IHDR", ihdr);
    // chunkBytes must be above zero or the loop would not advance. PNG lets the stream be cut at
    // any byte, so even one-byte chunks are valid; the last chunk takes what is left.
    for (std::size_t at = 0; at < packed.size(); at += chunkBytes) {
        const std::size_t end = std::min(packed.size(), at + chunkBytes);
        appendChunk(file, "IDAT", std::vector<std::uint8_t>(packed.begin() + static_cast<long>(at),
                                                            packed.begin() + static_cast<long>(end)));
    }
    appendChunk(file, "IEND", {});
    return file;
}

TEST(ReadPng, RefusesImageDataPastTheLastRowHavingInflatedNoMoreThanTheImage) {
    constexpr std::uint32_t Width = 296;
    // 194 * 297 = 57,618 bytes.
    constexpr std::uint32_t Height = 194;
    // Each row with its filter byte: what the image itself inflates to.
    constexpr std::size_t ImageBytes = std::size_t{Height} * (Width + 1);
    struct Case {
        const char* name;
        std::size_t extra;
        std::size_t chunkBytes;
        bool taken;
    };
    // The extra row has 297 bytes, filter byte included, so it would pass for a real row. A chunk
    // limit of 1 GiB is far above the packed size and keeps everything in a single IDAT chunk.
    const Case cases[] = {
        {"no more than the rows", 0, 8192, true},
        {"the rows in one-byte chunks", 0, 1, true},
        {"one byte more", 1, 8192, false},
        {"a row more", Width + 1, 8192, false},
        {"64 MiB more in one chunk", std::size_t{64} << 20, std::size_t{1} << 30, false},
        {"64 MiB more in small chunks", std::size_t{64} << 20, 100, false},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> file = greyImageWithExtraData(Width, Height, c.extra,
                                                                      c.chunkBytes);
        PngImage image;
        std::string error;
        PngReadCost cost;
        // The image is decoded from memory; "long.png" is only the name that the error text should
        // carry.
        const PngRead read = decodePngImage(file.data(), file.size(), "long.png", image, error,
                                            {Width, Height}, &cost);
        EXPECT_EQ(read, c.taken ? PngRead::Ok : PngRead::Failed) << c.name;
        if (c.taken) {
            EXPECT_EQ(cost.imageDataInflated, ImageBytes) << c.name;
            ASSERT_EQ(image.pixels.size(), std::size_t{Width} * Height * 4) << c.name;
            // The first channel of the pixel at x = 3, y = 5, where the grey is 3 * 7 + 5 = 26.
            EXPECT_EQ(image.pixels[4 * (Width * 5 + 3)], 3 * 7 + 5) << c.name;
        } else {
            EXPECT_EQ(error, "long.png is damaged: its image data goes on past the image's end")
                << c.name;
            // One byte past the rows is enough to prove the excess, so the count is 57,619 whether
            // one byte or 64 MiB follow.
            EXPECT_EQ(cost.imageDataInflated, ImageBytes + 1) << c.name;
            EXPECT_TRUE(image.pixels.empty()) << c.name;
        }
    }
}

// Every layout libpng itself writes is read whole: the image's own bytes are
// counted right for each bit depth, colour type and interlace.
TEST(ReadPng, TakesEveryLayoutLibpngWrites) {
    TempDir dir;
    struct Layout {
        int colourType, depth, channels;
    };
    const Layout layouts[] = {{PNG_COLOR_TYPE_GRAY, 1, 1},       {PNG_COLOR_TYPE_GRAY, 2, 1},
                              {PNG_COLOR_TYPE_GRAY, 4, 1},       {PNG_COLOR_TYPE_GRAY, 16, 1},
                              {PNG_COLOR_TYPE_PALETTE, 1, 1},    {PNG_COLOR_TYPE_PALETTE, 4, 1},
                              {PNG_COLOR_TYPE_PALETTE, 8, 1},    {PNG_COLOR_TYPE_RGB, 8, 3},
                              {PNG_COLOR_TYPE_RGB, 16, 3},       {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2},
                              {PNG_COLOR_TYPE_RGB_ALPHA, 16, 4}};
    const std::string path = dir.file("layout.png");
    for (const Layout& layout : layouts) {
        for (const int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
            // The small sizes leave some Adam7 passes without pixels: the second pass starts at
            // column 4, which a width of 3 lacks, and the third at row 4, which a height of 2
            // lacks. Such passes add no bytes, not even filter bytes, to the expected total.
            for (const auto& [width, height] : {std::pair{1u, 1u}, std::pair{3u, 9u},
                                                std::pair{9u, 2u}, std::pair{17u, 13u}}) {
                std::FILE* out = std::fopen(path.c_str(), "wb");
                ASSERT_NE(out, nullptr);
                png_structp png =
                    png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
                png_infop info = png_create_info_struct(png);
                png_init_io(png, out);
                png_set_IHDR(png, info, width, height, layout.depth, layout.colourType, interlace,
                             PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
                std::vector<png_color> colours(256, png_color{1, 2, 3});
                if (layout.colourType == PNG_COLOR_TYPE_PALETTE) {
                    // As many entries as the depth can index: 2, 16 or 256.
                    png_set_PLTE(png, info, colours.data(), 1 << layout.depth);
                }
                png_write_info(png, info);
                // Rounded up to whole bytes: 17 pixels of one bit take 3 bytes, and 17 of four
                // 16-bit channels take 136.
                const std::size_t rowBytes =
                    (std::size_t{width} * layout.depth * layout.channels + 7) / 8;
                // Read as palette indices, 0x5A gives 0 and 1 at depth 1, 5 and 10 at depth 4, and
                // 90 at depth 8, all within the palette set above.
                std::vector<std::uint8_t> row(rowBytes, 0x5A);
                // Seven passes for Adam7, otherwise one. Every pass is handed all the full rows,
                // and libpng picks out the pixels that belong to it.
                const int passes = png_set_interlace_handling(png);
                for (int pass = 0; pass < passes; ++pass) {
                    for (std::uint32_t y = 0; y < height; ++y) {
                        png_write_row(png, row.data());
                    }
                }
                png_write_end(png, nullptr);
                png_destroy_write_struct(&png, &info);
                // Closing flushes the buffered bytes; the read below opens the path anew and needs
                // the whole file there.
                std::fclose(out);

                PngImage image;
                std::string error;
                EXPECT_TRUE(readPngImage(path.c_str(), image, error))
                    << layout.colourType << "/" << layout.depth << " interlace " << interlace
                    << " " << width << "x" << height << ": " << error;
            }
        }
    }
}

} // namespace
} // namespace tervok
