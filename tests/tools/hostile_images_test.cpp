// Images and models that would drive tervok-skin out of memory: PNG bombs
// (16384 × 16384 declared in 32 KB; a 69-byte file that is nearly all
// header; a text chunk that inflates to 64 MB) are refused, or read, with a
// peak resident size under 64 MB, measured on the program itself (by
// tests/tools/peak_memory.cpp); and where
// memory does run out, one line and status 255, the model untouched.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "tests/support/run_command.h"
#include "tests/tools/skin_fixtures.h"

namespace tervok {
namespace {

using testing::TempDir;

std::vector<std::uint8_t> bigEndian(std::uint32_t value) {
    return {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8),
            std::uint8_t(value)};
}

std::vector<std::uint8_t> header(std::uint32_t width, std::uint32_t height, std::uint8_t depth,
                                 std::uint8_t colourType) {
    std::vector<std::uint8_t> ihdr = bigEndian(width);
    const std::vector<std::uint8_t> h = bigEndian(height);
    ihdr.insert(ihdr.end(), h.begin(), h.end());
    ihdr.insert(ihdr.end(), {depth, colourType, 0, 0, 0});
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    testing::appendChunk(file, "IHDR", ihdr);
    return file;
}

std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& bytes) {
    uLongf size = ::compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> packed(size);
    EXPECT_EQ(::compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9),
              Z_OK);
    packed.resize(size);
    return packed;
}

// 16384 × 16384 one-bit grey, every row its filter byte and 2,048 zero bytes.
std::vector<std::uint8_t> bombOfZeros() {
    std::vector<std::uint8_t> file = header(16384, 16384, 1, 0);
    testing::appendChunk(file, "IDAT", deflated(std::vector<std::uint8_t>(16384u * 2049u, 0)));
    testing::appendChunk(file, "IEND", {});
    return file;
}

// The header of a 16384 × 16384 RGBA image of 16 bits a channel (2 GB of
// pixels), with hardly a byte of data behind it.
std::vector<std::uint8_t> headerOnlyBomb() {
    std::vector<std::uint8_t> file = header(16384, 16384, 16, 6);
    testing::appendChunk(file, "IDAT", deflated(std::vector<std::uint8_t>(4, 0)));
    testing::appendChunk(file, "IEND", {});
    return file;
}

// An image of the skin's own size whose text chunk inflates to 64 MB.
std::vector<std::uint8_t> textBomb(int width, int height) {
    std::vector<std::uint8_t> file =
        header(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 8, 0);
    std::vector<std::uint8_t> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    const std::vector<std::uint8_t> packed = deflated(std::vector<std::uint8_t>(64u << 20, 'a'));
    text.insert(text.end(), packed.begin(), packed.end());
    testing::appendChunk(file, "zTXt", text);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), static_cast<std::size_t>(width), 128);
    }
    testing::appendChunk(file, "IDAT", deflated(rows));
    testing::appendChunk(file, "IEND", {});
    return file;
}

// An image of the skin's own size whose image data goes on, after its last
// row, for 64 MB of zeros, in one stream.
std::vector<std::uint8_t> longImageData(int width, int height) {
    std::vector<std::uint8_t> file =
        header(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 8, 0);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), static_cast<std::size_t>(width), 128);
    }
    rows.resize(rows.size() + (64u << 20), 0);
    testing::appendChunk(file, "IDAT", deflated(rows));
    testing::appendChunk(file, "IEND", {});
    return file;
}

struct Measured {
    int status = -1;
    long peakKb = 0; // the program's own peak resident size
};

// Runs the program under tervok-peak-memory, which measures it alone.
Measured runMeasured(const std::vector<std::string>& arguments) {
    TempDir dir;
    const testing::CommandResult run =
        testing::runCommand(dir.path(), TERVOK_PEAK_MEMORY_PROGRAM, arguments);
    Measured measured;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::sscanf(run.out.c_str(), "%d %ld", &measured.status, &measured.peakKb), 2)
        << run.out;
    return measured;
}

#if defined(__SANITIZE_ADDRESS__)
#define TERVOK_ADDRESS_SPACE_IS_FIXED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TERVOK_ADDRESS_SPACE_IS_FIXED 1
#endif
#endif

constexpr long PeakLimitKb = 64 * 1024;

TEST(HostileImages, BombsAreRefusedWithinAFewTimesTheSkinsMemory) {
    TempDir dir;
    const std::string model = testing::writeFixture(dir, "m.mdl", buildMdl(simpleModel(128, 64)));
    const std::vector<std::uint8_t> original = readBytes(model);
    const std::vector<std::uint8_t> zeros = bombOfZeros();
    const std::vector<std::uint8_t> tiny = headerOnlyBomb();
    EXPECT_LT(zeros.size(), 40000u);
    EXPECT_EQ(tiny.size(), 69u);
    const std::string bomb = testing::writeFixture(dir, "bomb.png", zeros);
    const std::string small = testing::writeFixture(dir, "tiny.png", tiny);

    for (const std::string& png : {bomb, small}) {
        const testing::CommandResult run =
            testing::runCommand(dir.path(), TERVOK_SKIN_PROGRAM, {"import", model, png});
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(run.err, png + " is 16384x16384, but skin 1 of " + model + " is 128x64\n");
        const Measured measured = runMeasured({TERVOK_SKIN_PROGRAM, "import", model, png});
        EXPECT_EQ(measured.status, 255);
        EXPECT_LT(measured.peakKb, PeakLimitKb) << png;
        std::cout << png << ": peak resident size " << measured.peakKb << " kB\n";
        EXPECT_EQ(readBytes(model), original);
    }
}

// A sound header claiming a size beyond any skin's (past the largest side the
// decoder takes of an image of unknown size): told with both sizes, from the
// header alone, as any other size is.
TEST(HostileImages, AHeaderClaimingAFarSizeIsToldWithBothSizes) {
    TempDir dir;
    const std::string model = testing::writeFixture(dir, "m.mdl", buildMdl(simpleModel(128, 64)));
    const std::vector<std::uint8_t> original = readBytes(model);
    const struct {
        std::uint32_t width, height;
        std::uint8_t depth, colourType;
    } claims[] = {{60000, 60000, 8, 3}, {16385, 64, 8, 0}, {128, 2147483647u, 16, 6}};
    for (const auto& claim : claims) {
        std::vector<std::uint8_t> file = header(claim.width, claim.height, claim.depth,
                                                claim.colourType);
        if (claim.colourType == 3) {
            testing::appendChunk(file, "PLTE", {0, 0, 0});
        }
        testing::appendChunk(file, "IDAT", deflated(std::vector<std::uint8_t>(4, 0)));
        testing::appendChunk(file, "IEND", {});
        const std::string png = testing::writeFixture(dir, "huge.png", file);
        const testing::CommandResult run =
            testing::runCommand(dir.path(), TERVOK_SKIN_PROGRAM, {"import", model, png});
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(run.err, png + " is " + std::to_string(claim.width) + "x" +
                               std::to_string(claim.height) + ", but skin 1 of " + model +
                               " is 128x64\n");
        EXPECT_EQ(readBytes(model), original);
    }
}

TEST(HostileImages, AChunkThatInflatesFarIsCutOffByTheDecodersBudget) {
    TempDir dir;
    const std::string model = testing::writeFixture(dir, "m.mdl", buildMdl(simpleModel(16, 8)));
    const std::string png = testing::writeFixture(dir, "text.png", textBomb(16, 8));
    const Measured measured = runMeasured({TERVOK_SKIN_PROGRAM, "import", model, png});
    EXPECT_LT(measured.peakKb, PeakLimitKb);
    std::cout << "text bomb: status " << measured.status << ", peak resident size "
              << measured.peakKb << " kB\n";
    // The pixels themselves are a fine grey image: taken, or the whole refused.
    EXPECT_TRUE(measured.status == 0 || measured.status == 255) << measured.status;
}

TEST(HostileImages, ImageDataPastTheLastRowIsRefusedAndTheModelKept) {
    TempDir dir;
    const std::string model = testing::writeFixture(dir, "m.mdl", buildMdl(simpleModel(16, 8)));
    const std::vector<std::uint8_t> original = readBytes(model);
    const std::string png = testing::writeFixture(dir, "long.png", longImageData(16, 8));
    const testing::CommandResult run =
        testing::runCommand(dir.path(), TERVOK_SKIN_PROGRAM, {"import", model, png});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.err, png + " is damaged: its image data goes on past the image's end\n");
    EXPECT_EQ(readBytes(model), original);
}

TEST(HostileImages, RunningOutOfMemoryIsOneLineAndStatus255) {
#ifdef TERVOK_ADDRESS_SPACE_IS_FIXED
    GTEST_SKIP() << "under AddressSanitizer the address space cannot be limited";
#else
    TempDir dir;
    // 31 MB of model, in an address space of 32 MB.
    std::vector<std::uint8_t> bytes = buildMdl(simpleModel(16, 8));
    bytes.resize(31u << 20, 0);
    const std::string model = testing::writeFixture(dir, "big.mdl", bytes);
    const std::string png = dir.file("out.png");
    ASSERT_TRUE(writeBytes(png, {1, 2, 3}));
    for (const char* command : {"export", "import"}) {
        const std::string errors = dir.file("errors.txt");
        const testing::CommandResult run =
            testing::runCommand(dir.path(), "/bin/sh",
                                {"-c", "ulimit -v 32768; exec \"$0\" \"$@\"", TERVOK_SKIN_PROGRAM,
                                 command, model, png});
        EXPECT_EQ(run.status, 255) << command;
        EXPECT_EQ(run.err, "tervok-skin: out of memory; no file was changed\n") << command;
        EXPECT_EQ(readBytes(png), (std::vector<std::uint8_t>{1, 2, 3}));
    }
    EXPECT_EQ(readBytes(model).size(), bytes.size());
#endif
}

} // namespace
} // namespace tervok
