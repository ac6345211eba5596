// The frame of palette indices as window pixels: through the palette widened
// to eight bits, and scaled nearest-neighbour into the letterbox.

#include "platform/pure/frame_pixels.h"

#include <vector>

#include <gtest/gtest.h>

#include "app/work_area.h"
#include "screen/palette.h"

namespace tervok {
namespace {

struct ColourCase {
    int index;
    std::uint32_t pixel; // 0xAARRGGBB
};

// Entries of the built-in palette worked by hand: 0 black, 15 the text grey
// (58 → 235), 250 the wireframe red (53 → 215), 252 (63, 60, 36 → 255, 243,
// 146), 254 white, 255 the last (39, 22, 20 → 158, 89, 81).
const ColourCase ColourCases[] = {
    {0, 0xFF000000u},   {15, 0xFFEBEBEBu},  {250, 0xFFD70000u},
    {252, 0xFFFFF392u}, {254, 0xFFFFFFFFu}, {255, 0xFF9E5951u},
};

TEST(PixelTable, WidensThePaletteSoThatSixtyThreeGivesFullIntensity) {
    const PixelTable table = makePixelTable(Palette);
    for (const ColourCase& c : ColourCases) {
        EXPECT_EQ(table.colours[c.index], c.pixel) << "index " << c.index;
    }
}

TEST(PixelTable, PlacesTheColoursWhereTheWindowWantsThem) {
    // A window of 0xAABBGGRR pixels without alpha bits.
    PixelLayout layout;
    layout.redShift = 0;
    layout.blueShift = 16;
    layout.opaqueBits = 0;
    const PixelTable table = makePixelTable(Palette, layout);
    EXPECT_EQ(table.colours[250], 0x000000D7u);
    EXPECT_EQ(table.colours[252], 0x0092F3FFu);
    EXPECT_EQ(table.colours[255], 0x0051599Eu);
}

// Every index apart from its neighbours; and a cleared frame with runs of
// one index of every length and place, as a pass's frames are: the
// background and the runs of a colour go through their own path.
std::vector<std::vector<std::uint8_t>> convertedFrames() {
    std::vector<std::uint8_t> varied(FrameBytes), runs(FrameBytes, 0);
    for (int i = 0; i < FrameBytes; ++i) {
        varied[i] = static_cast<std::uint8_t>((i * 7 + i / ScreenWidth) % 256);
    }
    for (int at = 5, length = 1; at + length < FrameBytes; at += 2 * length + 3, ++length) {
        for (int k = 0; k < length; ++k) {
            runs[at + k] = static_cast<std::uint8_t>(length % 255 + 1);
        }
        length %= 40;
    }
    return {varied, runs};
}

TEST(ConvertFrame, GivesEachPixelItsPaletteColour) {
    for (const std::vector<std::uint8_t>& frame : convertedFrames()) {
        std::vector<std::uint32_t> pixels(FrameBytes, 0x12345678u);
        convertFrame(frame.data(), makePixelTable(Palette), pixels.data());
        for (int i = 0; i < FrameBytes; ++i) {
            const PaletteEntry& entry = Palette.entries[frame[i]];
            const std::uint32_t expected = 0xFF000000u | widenColour(entry.red) << 16 |
                                           widenColour(entry.green) << 8 | widenColour(entry.blue);
            ASSERT_EQ(pixels[i], expected) << "pixel " << i;
        }
    }
}

// Only the rows of the area change, and on them no more than the columns of
// the area widened to whole groups of eight; each changed pixel is its colour.
TEST(ConvertArea, TurnsTheAreaAndLeavesTheRestAsItWas) {
    const std::vector<std::uint8_t> frame = convertedFrames()[0];
    const PixelTable table = makePixelTable(Palette);
    const FrameArea areas[] = {{0, 0, 320, 1}, {3, 7, 4, 8}, {9, 10, 17, 190}, {313, 199, 320, 200},
                               {100, 50, 220, 51}};
    constexpr std::uint32_t Untouched = 0x12345678u;
    for (const FrameArea& area : areas) {
        std::vector<std::uint32_t> pixels(FrameBytes, Untouched);
        convertArea(frame.data(), table, area, pixels.data());
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                const int i = y * ScreenWidth + x;
                const bool inArea = y >= area.top && y < area.bottom && x >= area.left &&
                                    x < area.right;
                const bool mayChange = y >= area.top && y < area.bottom &&
                                       x >= area.left / 8 * 8 && x < (area.right + 7) / 8 * 8;
                if (inArea || (mayChange && pixels[i] != Untouched)) {
                    ASSERT_EQ(pixels[i], table.colours[frame[i]]) << x << "," << y;
                } else if (!mayChange) {
                    ASSERT_EQ(pixels[i], Untouched) << x << "," << y;
                }
            }
        }
    }
}

// A window image with a margin of sentinels around it, to catch writes that
// stray outside the letterbox or the image.
class WindowImage {
  public:
    static constexpr std::uint32_t Untouched = 0xDEADBEEFu;
    WindowImage(int width, int height)
        : width_(width), height_(height),
          store_(static_cast<std::size_t>(width) * height + 2 * Margin, Untouched) {}
    std::uint32_t* pixels() { return store_.data() + Margin; }
    std::uint32_t at(int x, int y) const { return store_[Margin + y * width_ + x]; }
    bool marginsUntouched() const {
        for (int i = 0; i < Margin; ++i) {
            if (store_[i] != Untouched || store_[store_.size() - 1 - i] != Untouched) {
                return false;
            }
        }
        return true;
    }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    static constexpr int Margin = 4096;
    int width_, height_;
    std::vector<std::uint32_t> store_;
};

// A frame whose neighbouring pixels differ across and down (x + 3y), seen
// through a table with a colour of its own for each index, so that a pixel
// taken from a column or row off shows.
struct NumberedFrame {
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(FrameBytes);
    PixelTable table{};
    NumberedFrame() {
        for (int i = 0; i < 256; ++i) {
            table.colours[i] = 0x01000000u * static_cast<std::uint32_t>(i) + 0xA5u;
        }
        for (int i = 0; i < FrameBytes; ++i) {
            frame[i] = static_cast<std::uint8_t>(i % ScreenWidth + 3 * (i / ScreenWidth));
        }
    }
    std::uint32_t colourAt(int x, int y) const { return table.colours[frame[y * ScreenWidth + x]]; }
};

// Each index apart from its neighbours, and the cleared frame with runs of
// one index of every length, which are drawn as fills.
std::vector<NumberedFrame> scaledFrames() {
    std::vector<NumberedFrame> frames(2);
    frames[1].frame = convertedFrames()[1];
    return frames;
}

TEST(DrawFrameScaled, ShowsAtEachWindowPixelTheFramePixelThePointerMapsTo) {
    for (const NumberedFrame& numbered : scaledFrames()) {
        for (const auto& [width, height] :
             {std::pair{960, 720}, std::pair{640, 400}, std::pair{1920, 1080}, std::pair{800, 800},
              std::pair{200, 150}}) {
            SCOPED_TRACE(testing::Message() << width << "x" << height);
            WindowImage window(width, height);
            const LetterboxFit fit = fitLetterbox(width, height);
            drawFrameScaled(numbered.frame.data(), numbered.table, makeScaleMap(fit), WholeFrame,
                            window.pixels(), width);
            ASSERT_TRUE(window.marginsUntouched());
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const bool inside =
                        x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
                    const FramePoint p = windowToFrame(fit, x, y);
                    const std::uint32_t expected =
                        inside ? numbered.colourAt(p.x, p.y) : WindowImage::Untouched;
                    ASSERT_EQ(window.at(x, y), expected) << "at " << x << "," << y;
                }
            }
        }
    }
}

TEST(DrawFrameScaled, KeepsToTheRowsOfAWiderImage) {
    // The window's rows may be longer than its visible width (a pitch).
    const NumberedFrame numbered;
    const int pitch = 1000;
    WindowImage window(pitch, 720);
    drawFrameScaled(numbered.frame.data(), numbered.table, makeScaleMap(fitLetterbox(960, 720)),
                    WholeFrame, window.pixels(), pitch);
    EXPECT_EQ(window.at(0, 0), numbered.colourAt(0, 0));
    EXPECT_EQ(window.at(959, 719), numbered.colourAt(319, 199));
    EXPECT_EQ(window.at(960, 719), WindowImage::Untouched);
    EXPECT_EQ(window.at(999, 0), WindowImage::Untouched);
}

struct AreaCase {
    std::vector<std::pair<int, int>> changedPixels;
    FrameArea area;
};

TEST(ChangedArea, BoundsEveryPixelThatDiffers) {
    const AreaCase cases[] = {
        {{}, {}},
        {{{5, 7}}, {5, 7, 6, 8}},
        {{{10, 50}, {200, 20}}, {10, 20, 201, 51}},
        {{{0, 0}, {319, 199}}, WholeFrame},
        {{{319, 0}, {0, 199}}, WholeFrame},
    };
    const std::vector<std::uint8_t> before(FrameBytes, 9);
    for (const AreaCase& c : cases) {
        std::vector<std::uint8_t> after = before;
        for (const auto& [x, y] : c.changedPixels) {
            after[y * ScreenWidth + x] = 10;
        }
        const FrameArea area = changedArea(before.data(), after.data());
        SCOPED_TRACE(testing::Message() << c.changedPixels.size() << " pixels changed");
        EXPECT_EQ(area.empty(), c.area.empty());
        if (!c.area.empty()) {
            EXPECT_EQ(area.left, c.area.left);
            EXPECT_EQ(area.top, c.area.top);
            EXPECT_EQ(area.right, c.area.right);
            EXPECT_EQ(area.bottom, c.area.bottom);
        }
    }
}

TEST(DrawFrameScaled, RedrawingTheChangedAreaGivesTheWholeNewPicture) {
    // The window keeps its picture between passes and is told only of the
    // changed area: the result must be the new frame drawn whole.
    const NumberedFrame first;
    NumberedFrame second;
    for (int y = 60; y < 90; ++y) {
        for (int x = 100; x < 141; ++x) {
            second.frame[y * ScreenWidth + x] = static_cast<std::uint8_t>(x * y);
        }
    }
    second.frame[199 * ScreenWidth + 3] = 77;
    for (const auto& [width, height] : {std::pair{960, 720}, std::pair{640, 400}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        const ScaleMap map = makeScaleMap(fitLetterbox(width, height));
        WindowImage updated(width, height);
        drawFrameScaled(first.frame.data(), first.table, map, WholeFrame, updated.pixels(), width);
        const FrameArea area = changedArea(first.frame.data(), second.frame.data());
        drawFrameScaled(second.frame.data(), second.table, map, area, updated.pixels(), width);
        WindowImage whole(width, height);
        drawFrameScaled(second.frame.data(), second.table, map, WholeFrame, whole.pixels(), width);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(updated.at(x, y), whole.at(x, y)) << "at " << x << "," << y;
            }
        }
    }
}

TEST(DrawFrameScaled, WritesOnlyTheWindowRectangleOfTheArea) {
    const NumberedFrame numbered;
    const ScaleMap map = makeScaleMap(fitLetterbox(640, 400));
    const FrameArea area = {10, 20, 30, 25};
    const WindowRect rect = windowRectOf(map, area);
    EXPECT_EQ(rect.x, map.columnStart[10]);
    EXPECT_EQ(rect.y, 40);
    EXPECT_EQ(rect.width, map.columnStart[30] - map.columnStart[10]);
    EXPECT_EQ(rect.height, 10);
    WindowImage window(640, 400);
    drawFrameScaled(numbered.frame.data(), numbered.table, map, area, window.pixels(), 640);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inside =
                x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
            ASSERT_EQ(window.at(x, y) != WindowImage::Untouched, inside) << x << "," << y;
        }
    }
}

} // namespace
} // namespace tervok
