// The frame in a window of any size: the 4:3 shape (or square pixels), as large as fits,
// centred; and a window position back to the frame pixel shown there.

#include "platform/pure/letterbox.h"

#include <gtest/gtest.h>

namespace tervok {
namespace {

struct FitCase {
    int windowWidth, windowHeight;
    int x, y, width, height;
    PixelShape shape = PixelShape::Screen;
};

const FitCase FitCases[] = {
    {960, 720, 0, 0, 960, 720},       // the default window: exactly 4:3
    {640, 400, 53, 0, 533, 400},      // the frame's own shape: borders left and right
    {1920, 1080, 240, 0, 1440, 1080}, // a wide screen
    {800, 800, 0, 100, 800, 600},     // a square window: borders above and below
    {320, 200, 26, 0, 267, 200},      // smaller than 320 across
    {1, 1, 0, 0, 1, 1},
    // Square pixels: the frame's own 16:10 shape.
    {640, 400, 0, 0, 640, 400, PixelShape::Square},  // fills the frame's own shape
    {960, 720, 0, 60, 960, 600, PixelShape::Square}, // a 4:3 window: borders above and below
    {1920, 1080, 96, 0, 1728, 1080, PixelShape::Square},
    {800, 800, 0, 150, 800, 500, PixelShape::Square},
    {3, 1, 0, 0, 2, 1, PixelShape::Square}, // 1.6 rounds to 2
};

TEST(Letterbox, KeepsThePixelsShapeCentred) {
    for (const FitCase& c : FitCases) {
        const LetterboxFit fit = fitLetterbox(c.windowWidth, c.windowHeight, c.shape);
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight
                                        << (c.shape == PixelShape::Square ? " square" : " 4:3"));
        EXPECT_EQ(fit.x, c.x);
        EXPECT_EQ(fit.y, c.y);
        EXPECT_EQ(fit.width, c.width);
        EXPECT_EQ(fit.height, c.height);
    }
}

TEST(Letterbox, AWindowWithoutAreaShowsNothing) {
    const LetterboxFit fit = fitLetterbox(0, 720);
    EXPECT_EQ(fit.width, 0);
    EXPECT_EQ(fit.height, 0);
    const FramePoint point = windowToFrame(fit, 10, 10);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
}

struct PointCase {
    int windowWidth, windowHeight;
    int windowX, windowY;
    int frameX, frameY;
    const char* where;
};

const PointCase PointCases[] = {
    {960, 720, 0, 0, 0, 0, "top-left corner"},
    {960, 720, 959, 719, 319, 199, "bottom-right corner"},
    {960, 720, 959, 0, 319, 0, "top-right corner"},
    {960, 720, 480, 360, 160, 100, "centre"},
    {960, 720, 2, 3, 0, 0, "inside the first pixel (3 wide, 3.6 tall)"},
    {960, 720, 3, 4, 1, 1, "the second pixel"},
    {960, 720, -40, 900, 0, 199, "beyond the window, clamped"},
    {640, 400, 53, 0, 0, 0, "top-left of the picture"},
    {640, 400, 585, 399, 319, 199, "bottom-right of the picture"},
    {640, 400, 320, 200, 160, 100, "centre"},
    {640, 400, 20, 150, 0, 75, "left border"},
    {640, 400, 620, 150, 319, 75, "right border"},
    {1920, 1080, 240, 0, 0, 0, "top-left of the picture"},
    {1920, 1080, 1679, 1079, 319, 199, "bottom-right of the picture"},
    {1920, 1080, 960, 540, 160, 100, "centre"},
    {1920, 1080, 100, 540, 0, 100, "left border"},
    {1920, 1080, 1800, 10, 319, 1, "right border"},
    {800, 800, 400, 50, 160, 0, "top border"},
    {800, 800, 400, 760, 160, 199, "bottom border"},
};

TEST(Letterbox, MapsWindowPositionsBackToFramePixels) {
    for (const PointCase& c : PointCases) {
        const FramePoint point =
            windowToFrame(fitLetterbox(c.windowWidth, c.windowHeight), c.windowX, c.windowY);
        SCOPED_TRACE(testing::Message()
                     << c.windowWidth << "x" << c.windowHeight << " " << c.where);
        EXPECT_EQ(point.x, c.frameX);
        EXPECT_EQ(point.y, c.frameY);
    }
}

// The pixels drawn and the pointer must agree: the frame pixel that a window
// position maps back to is the one the scale map draws there.
TEST(Letterbox, TheScaleMapDrawsWhatThePointerMapsTo) {
    for (const auto& [width, height] :
         {std::pair{960, 720}, std::pair{640, 400}, std::pair{1920, 1080}, std::pair{800, 800},
          std::pair{300, 200}, std::pair{1283, 977}}) {
        for (const PixelShape shape : {PixelShape::Screen, PixelShape::Square}) {
            SCOPED_TRACE(testing::Message() << width << "x" << height
                                            << (shape == PixelShape::Square ? " square" : " 4:3"));
            const LetterboxFit fit = fitLetterbox(width, height, shape);
            const ScaleMap map = makeScaleMap(fit);
            EXPECT_EQ(map.columnStart[0], fit.x);
            EXPECT_EQ(map.columnStart[ScreenWidth], fit.x + fit.width);
            EXPECT_EQ(map.rowStart[0], fit.y);
            EXPECT_EQ(map.rowStart[ScreenHeight], fit.y + fit.height);
            for (int x = fit.x; x < fit.x + fit.width; ++x) {
                const int column = windowToFrame(fit, x, fit.y).x;
                ASSERT_LE(map.columnStart[column], x);
                ASSERT_LT(x, map.columnStart[column + 1]);
            }
            for (int y = fit.y; y < fit.y + fit.height; ++y) {
                const int row = windowToFrame(fit, fit.x, y).y;
                ASSERT_LE(map.rowStart[row], y);
                ASSERT_LT(y, map.rowStart[row + 1]);
            }
        }
    }
}

TEST(Letterbox, EveryFramePixelIsDrawnNearlyAlikeWhenTheWindowIsLarger) {
    // Nearest-neighbour: at 533 across each frame column is 1 or 2 window
    // columns wide, never 0 or 3.
    const ScaleMap map = makeScaleMap(fitLetterbox(640, 400));
    for (int i = 0; i < ScreenWidth; ++i) {
        const int span = map.columnStart[i + 1] - map.columnStart[i];
        ASSERT_TRUE(span == 1 || span == 2) << "column " << i << " spans " << span;
    }
    for (int j = 0; j < ScreenHeight; ++j) {
        ASSERT_EQ(map.rowStart[j + 1] - map.rowStart[j], 2) << "row " << j;
    }
}

} // namespace
} // namespace tervok
