#include "screen/painting.h"

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/work_area.h"
#include "tests/model_writer/mdl_writer.h"

namespace tervok {
namespace {

// In the file the first skin's pixels follow the 84-byte header and the
// skin's group word.
constexpr int SkinPixelsOffset = 84 + 4;
constexpr std::uint8_t Untouched = 0x3C;

// A model with one skin, the frame buffers, and the state of one stroke; each
// pass runs the steps of the loop that lead up to the stroke.
class Painting : public ::testing::Test {
  protected:
    std::unique_ptr<Model> model = std::make_unique<Model>();
    std::unique_ptr<WorkArea> area = std::make_unique<WorkArea>();
    FrameBuffers buffers;
    PaintState paint;
    LineState line;
    MouseState mouse;

    void load(std::int32_t width, std::int32_t height) {
        std::vector<std::uint8_t> bytes = buildMdl(simpleModel(width, height));
        ASSERT_LE(bytes.size(), ModelStoreBytes);
        std::memcpy(model->image.bytes, bytes.data(), bytes.size());
        model->image.modelFileSize = static_cast<std::int32_t>(bytes.size());
        model->header.Numskins = 1;
        model->header.Skinwidth = width;
        model->header.Skinheight = height;
        model->layout.skinPixels = SkinPixelsOffset;
        std::memset(area.get(), Untouched, sizeof(WorkArea));
        buffers = setUpBuffers(*area);
        // As at start-up: the skin shown once, then the first snapshot.
        showSkin(*model, buffers);
        snapshotFrame(buffers);
    }

    std::vector<std::uint8_t> skin() const {
        const std::uint8_t* pixels = model->skinPixels();
        return {pixels, pixels + model->header.Skinwidth * model->header.Skinheight};
    }
    std::vector<std::uint8_t> image() const {
        return {model->image.bytes, model->image.bytes + model->image.modelFileSize};
    }
    std::uint8_t& frameAt(int x, int y) { return buffers.backBuffer[y * ScreenWidth + x]; }

    bool pass(std::int16_t buttons, std::int16_t x, std::int16_t y) {
        clearFrame(buffers);
        mouse.buttons = buttons;
        mouse.x = x;
        mouse.y = y;
        showSkin(*model, buffers);
        return paintStroke(paint, mouse, line, buffers, *model);
    }
};

// Sets skin pixels (x0..x1, y) of a 16-wide skin in the colour.
void paintRow(std::vector<std::uint8_t>& skin, int width, int y, int x0, int x1,
              std::uint8_t colour) {
    for (int x = x0; x <= x1; ++x) {
        skin[y * width + x] = colour;
    }
}

TEST_F(Painting, ShowSkinCopiesRowsIntoTheFrameAtItsStride) {
    load(16, 8);
    std::memset(buffers.backBuffer, Untouched, FrameBytes);
    showSkin(*model, buffers);
    const std::vector<std::uint8_t> pixels = skin();
    for (int t = 0; t < 8; ++t) {
        for (int s = 0; s < 16; ++s) {
            ASSERT_EQ(frameAt(s, t), pixels[t * 16 + s]) << "(" << s << ", " << t << ")";
        }
        EXPECT_EQ(frameAt(16, t), Untouched);
    }
    EXPECT_EQ(frameAt(0, 8), Untouched);
}

TEST_F(Painting, TheRubberBandLeavesTheSkinAsItWas) {
    load(16, 8);
    const std::vector<std::uint8_t> loaded = skin();
    paint.selectedColour = 201;
    EXPECT_FALSE(pass(1, 2, 3));
    EXPECT_FALSE(pass(1, 9, 3));
    EXPECT_EQ(paint.strokeActive, 1);
    // The line from (6, 7) to (13, 7), its end point left out, over the skin.
    for (int x = 6; x <= 12; ++x) {
        EXPECT_EQ(frameAt(x, 7), 201);
    }
    EXPECT_EQ(frameAt(13, 7), loaded[7 * 16 + 13]);
    EXPECT_EQ(skin(), loaded);
}

TEST_F(Painting, ReleaseCommitsTheLineOfTheLastHeldPosition) {
    load(16, 8);
    std::vector<std::uint8_t> expected = skin();
    paint.selectedColour = 30;
    EXPECT_FALSE(pass(1, 0, 0));
    paint.selectedColour = 40; // picked while held: the commit takes the last one
    EXPECT_FALSE(pass(1, 8, 0));
    // Released elsewhere: the release position is not used.
    EXPECT_TRUE(pass(0, 0, 3));
    EXPECT_EQ(paint.strokeActive, 0);
    paintRow(expected, 16, 4, 4, 11, 40);
    EXPECT_EQ(skin(), expected);
    // The next pass shows the painted skin and paints nothing more.
    EXPECT_FALSE(pass(0, 0, 3));
    EXPECT_EQ(frameAt(4, 4), 40);
    EXPECT_EQ(skin(), expected);
}

TEST_F(Painting, OnlyTheLinesPixelsInsideTheSkinReachIt) {
    load(16, 8);
    std::vector<std::uint8_t> image = this->image();
    paint.selectedColour = 99;
    pass(1, 10, 2); // start (14, 6)
    pass(1, 60, 2); // end (64, 6), far right of the skin
    pass(0, 60, 2);
    for (int x = 14; x < 16; ++x) {
        image[SkinPixelsOffset + 6 * 16 + x] = 99;
    }
    // Every other byte of the file, the next skin row included, as it was.
    EXPECT_EQ(this->image(), image);
}

TEST_F(Painting, TheRightButtonOrBothEndAHeldStroke) {
    for (std::int16_t buttons : {std::int16_t{0}, std::int16_t{2}, std::int16_t{3}}) {
        load(16, 8);
        paint = PaintState{};
        std::vector<std::uint8_t> expected = skin();
        paint.selectedColour = 55;
        pass(1, 0, 0);
        pass(1, 0, 3); // vertical: (4, 4) to (4, 7), rows 4 to 6
        EXPECT_TRUE(pass(buttons, 0, 3)) << "buttons " << buttons;
        EXPECT_EQ(paint.strokeActive, 0);
        for (int y = 4; y <= 6; ++y) {
            expected[y * 16 + 4] = 55;
        }
        EXPECT_EQ(skin(), expected) << "buttons " << buttons;
        // A new press starts a new stroke at its own position.
        pass(1, 5, 1);
        EXPECT_EQ(paint.strokeStart.x, 9);
        EXPECT_EQ(paint.strokeStart.y, 5);
    }
}

TEST_F(Painting, UndoRestoresTheSkinBeforeTheStrokeAndTwiceEqualsOnce) {
    load(16, 8);
    const std::vector<std::uint8_t> loaded = skin();
    pass(1, 0, 0);
    pass(1, 8, 3);
    pass(0, 8, 3);
    ASSERT_NE(skin(), loaded);
    undoStroke(*model, buffers);
    EXPECT_EQ(skin(), loaded);
    undoStroke(*model, buffers);
    EXPECT_EQ(skin(), loaded);
}

TEST_F(Painting, UndoBeforeAnyStrokeLeavesTheSkinAsLoaded) {
    load(16, 8);
    const std::vector<std::uint8_t> loaded = skin();
    pass(0, 3, 3);
    pass(2, 3, 3);
    undoStroke(*model, buffers);
    EXPECT_EQ(skin(), loaded);
}

TEST_F(Painting, AClickWithoutMovingKeepsTheSkinButReplacesTheSnapshot) {
    load(16, 8);
    const std::vector<std::uint8_t> loaded = skin();
    pass(1, 0, 0);
    pass(1, 8, 0);
    pass(0, 8, 0);
    const std::vector<std::uint8_t> afterStroke = skin();
    ASSERT_NE(afterStroke, loaded);

    EXPECT_FALSE(pass(1, 5, 1));
    EXPECT_TRUE(pass(0, 5, 1));
    EXPECT_EQ(skin(), afterStroke);
    // The stroke before the click can no longer be undone.
    undoStroke(*model, buffers);
    EXPECT_EQ(skin(), afterStroke);
}

// Rows below the frame's 200 are neither shown nor written by a commit or an
// undo; the bytes past the frame in both buffers are never read into the skin.
TEST_F(Painting, ATallSkinKeepsItsRowsBelowTwoHundred) {
    load(16, 256);
    EXPECT_EQ(shownSkinRows(*model), 200);
    const std::vector<std::uint8_t> loaded = skin();
    std::vector<std::uint8_t> expected = loaded;
    const std::uint8_t* hidden = buffers.backBuffer + FrameBytes;
    for (int i = 0; i < HiddenRows * ScreenWidth; ++i) {
        ASSERT_EQ(hidden[i], Untouched);
    }
    EXPECT_EQ(frameAt(3, 199), expected[199 * 16 + 3]);

    paint.selectedColour = 66;
    pass(1, 0, 195);  // start (4, 199)
    pass(1, 10, 195); // end (14, 199)
    EXPECT_TRUE(pass(0, 10, 195));
    paintRow(expected, 16, 199, 4, 13, 66);
    EXPECT_EQ(skin(), expected);

    undoStroke(*model, buffers);
    EXPECT_EQ(skin(), loaded);
}

// A skin 512 wide (under --large): its left 320 columns are shown, painted
// and undone; the columns right of them are never written.
TEST_F(Painting, AWideSkinShowsAndTakesPaintInItsLeft320Columns) {
    load(512, 16);
    EXPECT_EQ(shownSkinColumns(*model), 320);
    const std::vector<std::uint8_t> loaded = skin();
    for (int t = 0; t < 16; ++t) {
        for (int s = 0; s < 320; ++s) {
            ASSERT_EQ(frameAt(s, t), loaded[t * 512 + s]) << s << ", " << t;
        }
    }
    // The right columns of the skin are no part of the frame: below the skin
    // the frame keeps what it had.
    EXPECT_EQ(frameAt(0, 16), Untouched);

    paint.selectedColour = 66;
    pass(1, 290, 1); // start (294, 5)
    pass(1, 340, 1); // the pointer past the frame's right edge
    EXPECT_TRUE(pass(0, 340, 1));
    std::vector<std::uint8_t> expected = loaded;
    paintRow(expected, 512, 5, 294, 319, 66);
    EXPECT_EQ(skin(), expected);

    undoStroke(*model, buffers);
    EXPECT_EQ(skin(), loaded);
}

struct EmptySkin {
    std::int32_t width, height;
};

TEST_F(Painting, ASkinWithoutPixelsShowsNothingAndTakesNoPaint) {
    for (EmptySkin size : {EmptySkin{0, 8}, EmptySkin{16, 0}}) {
        load(16, 8);
        model->header.Skinwidth = size.width;
        model->header.Skinheight = size.height;
        const std::vector<std::uint8_t> image = this->image();
        EXPECT_EQ(shownSkinRows(*model), 0);
        std::memset(buffers.backBuffer, Untouched, FrameBytes);
        showSkin(*model, buffers);
        EXPECT_EQ(frameAt(0, 0), Untouched);

        pass(1, 0, 0);
        pass(1, 8, 3);
        EXPECT_FALSE(pass(0, 8, 3));
        undoStroke(*model, buffers);
        EXPECT_EQ(this->image(), image) << size.width << "×" << size.height;
    }
}

} // namespace
} // namespace tervok
