// The icon as the build draws it for the desktop and the page: every size
// the icon theme asks for, indexed in the program's palette, transparent
// outside its rounded tile and nowhere else, the model and the red stroke
// still there at the smallest size.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "platform/png/png_image.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

constexpr int Sizes[] = {TERVOK_ICON_SIZES};
constexpr std::uint8_t Transparent = 255;

// The alpha of each palette entry as the file's tRNS chunk gives it: 255
// for entries past its end, and for all where there is no such chunk.
std::vector<int> alphas(const std::vector<std::uint8_t>& png) {
    std::vector<int> alpha(256, 255);
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::size_t length = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
                                   (std::size_t{png[at + 2]} << 8) | png[at + 3];
        const std::string type(png.begin() + static_cast<long>(at) + 4,
                               png.begin() + static_cast<long>(at) + 8);
        if (type == "tRNS") {
            for (std::size_t i = 0; i < length && i < 256; ++i) {
                alpha[i] = png[at + 8 + i];
            }
        }
        at += 12 + length;
    }
    return alpha;
}

TEST(Icon, EverySizeIsTransparentOutsideItsTileOnly) {
    for (const int size : Sizes) {
        const std::string path =
            std::string(TERVOK_ICON_DIR) + "/tervok-" + std::to_string(size) + ".png";
        PngImage image;
        std::string error;
        ASSERT_TRUE(readPngImage(path.c_str(), image, error)) << error;
        ASSERT_TRUE(image.indexed) << path;
        ASSERT_EQ(image.width, size);
        ASSERT_EQ(image.height, size);
        const std::vector<int> alpha = alphas(readBytes(path));
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(alpha[i], i == Transparent ? 0 : 255) << path << " entry " << i;
        }
        const auto at = [&](int x, int y) {
            return image.pixels[static_cast<std::size_t>(y * size + x)];
        };
        for (const auto& [x, y] :
             {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
            EXPECT_EQ(at(x, y), Transparent) << path << " corner " << x << "," << y;
        }
        // The tile's edges halfway along are opaque: the corners alone are cut.
        for (const auto& [x, y] : {std::pair{size / 2, 0},
                                   {0, size / 2},
                                   {size - 1, size / 2},
                                   {size / 2, size - 1},
                                   {size / 2, size / 2}}) {
            EXPECT_NE(at(x, y), Transparent) << path << " at " << x << "," << y;
        }
        const auto count = [&](std::uint8_t colour) {
            return std::count(image.pixels.begin(), image.pixels.end(), colour);
        };
        EXPECT_GE(count(251), size / 2) << path << ": the stroke";
        EXPECT_GE(count(254), size / 2) << path << ": the model's edges";
    }
}

} // namespace
} // namespace tervok
