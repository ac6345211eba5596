/*
 * Checks text drawing by building the expected picture independently and comparing whole frames. A
 * few glyphs are kept here as packed bits; stamp sets them into a patterned frame, while drawn
 * runs drawText over the same pattern, so both a wrong glyph pixel and a stray write make the two
 * differ. The later tests split the help text into lines, check its layout, and measure where the
 * overlay's pixels fall.
 */
#include "screen/text.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/work_area.h"
#include "screen/frame_buffers.h"

namespace tervok {
namespace {

// A few glyphs as eight packed rows, top first, bit 128 leftmost.
struct PackedGlyph {
    unsigned char code;
    std::uint8_t rows[8];
};
constexpr PackedGlyph Hash = {'#', {108, 108, 254, 108, 254, 108, 108, 0}};
constexpr PackedGlyph Underscore = {'_', {0, 0, 0, 0, 0, 0, 0, 255}};
// The first row, 24, is 16 + 8, which sets pixels 3 and 4 counted from the left.
constexpr PackedGlyph LetterA = {'A', {24, 60, 102, 102, 126, 102, 102, 0}};
constexpr PackedGlyph LetterB = {'B', {124, 102, 102, 124, 102, 102, 124, 0}};
constexpr PackedGlyph LetterG = {'g', {0, 0, 62, 102, 102, 62, 6, 124}};
constexpr PackedGlyph LetterS = {'s', {0, 0, 62, 96, 60, 6, 124, 0}};
constexpr PackedGlyph Star = {'*', {0, 102, 60, 255, 60, 102, 0, 0}};
constexpr PackedGlyph CircledC = {126, {60, 66, 153, 161, 161, 153, 66, 60}};
constexpr PackedGlyph Blank127 = {127, {0, 0, 0, 0, 0, 0, 0, 0}};

// A frame whose every pixel differs from its neighbours, so that any pixel a
// glyph should have left alone shows when it was written.
std::vector<std::uint8_t> patternFrame() {
    std::vector<std::uint8_t> frame(FrameBytes);
    for (int i = 0; i < FrameBytes; ++i) {
        // Values run from 1 to 200, so neither 0 nor the colour 222 occurs in the background. A
        // step right adds 7 and a step down adds 43, both modulo 200: 320 × 7 + 3 = 2243, which
        // leaves 43.
        frame[i] = static_cast<std::uint8_t>(1 + (i * 7 + i / ScreenWidth * 3) % 200);
    }
    return frame;
}

// Clear bits leave the frame as it is, as drawText must. Nothing is clipped here, so the whole 8
// by 8 cell has to lie inside the frame.
void stamp(std::vector<std::uint8_t>& frame, const PackedGlyph& glyph, int x, int y,
           std::uint8_t colour) {
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            if (glyph.rows[row] & (0x80 >> column)) {
                frame[(y + row) * ScreenWidth + x + column] = colour;
            }
        }
    }
}

std::vector<std::uint8_t> drawn(const char* string, std::int16_t x, std::int16_t y,
                                std::uint8_t colour) {
    std::vector<std::uint8_t> frame = patternFrame();
    // A new state for each call, so no text position carries over from an earlier string.
    TextState text;
    text.textColour = colour;
    text.textX = x;
    text.textY = y;
    drawText(text, frame.data(), string);
    return frame;
}

TEST(Text, GlyphsMatchThePackedFontPixelForPixel) {
    const PackedGlyph glyphs[] = {Hash, Underscore, LetterA, LetterG, Star, CircledC, Blank127};
    for (const PackedGlyph& glyph : glyphs) {
        const char string[] = {static_cast<char>(glyph.code), 0};
        std::vector<std::uint8_t> expected = patternFrame();
        stamp(expected, glyph, 40, 24, 222);
        EXPECT_EQ(drawn(string, 40, 24, 222), expected) << "code " << int(glyph.code);
    }
}

TEST(Text, FontHoldsOneBytePerPixelZeroOrFifteen) {
    for (const auto& glyph : Font.glyphs) {
        for (std::uint8_t pixel : glyph) {
            EXPECT_TRUE(pixel == 0 || pixel == 15);
        }
    }
    // The table starts at code 32, the space, so a glyph's index is its code less 32. Each glyph
    // takes 64 bytes, eight to a row, which puts row 2 at byte 16.
    const std::uint8_t* circledC = Font.glyphs[126 - 32];
    // Row 2 of the circled C, 153: pixels 0, 3, 4 and 7 set.
    const std::uint8_t row2[8] = {15, 0, 0, 15, 15, 0, 0, 15};
    EXPECT_EQ(std::memcmp(circledC + 16, row2, 8), 0);
}

TEST(Text, SpacesAndGapsLeaveThePicture) {
    std::vector<std::uint8_t> expected = patternFrame();
    stamp(expected, LetterA, 16, 40, 9);
    stamp(expected, LetterB, 32, 40, 9); // one blank cell between them
    EXPECT_EQ(drawn("A B", 16, 40, 9), expected);
    EXPECT_EQ(drawn(" ", 16, 40, 9), patternFrame());
    EXPECT_EQ(drawn("", 16, 40, 9), patternFrame());
}

TEST(Text, CarriageReturnTakesACellLikeASpace) {
    EXPECT_EQ(drawn("A\rB", 16, 40, 9), drawn("A B", 16, 40, 9));
    // Followed by a line feed it acts as the line feed alone.
    EXPECT_EQ(drawn("A\r\nB", 16, 40, 9), drawn("A\nB", 16, 40, 9));
}

TEST(Text, LineFeedGoesDownEightRowsBackToTheTextColumn) {
    std::vector<std::uint8_t> expected = patternFrame();
    stamp(expected, LetterA, 24, 40, 9);
    stamp(expected, LetterB, 32, 40, 9);
    stamp(expected, LetterA, 24, 48, 9);
    EXPECT_EQ(drawn("AB\nA", 24, 40, 9), expected);
}

TEST(Text, TwoLineFeedsLeaveAnEmptyLineEightRowsHigh) {
    std::vector<std::uint8_t> expected = patternFrame();
    // The underscore sets only the bottom row of its cell, row 47, and the hash starts in the top
    // row of its own, row 56. Two feeds of 8 rows lead from 40 to 56, so rows 48 to 55 must stay
    // untouched.
    stamp(expected, Underscore, 24, 40, 9);
    stamp(expected, Hash, 24, 56, 9);
    std::vector<std::uint8_t> frame = drawn("_\n\n#", 24, 40, 9);
    EXPECT_EQ(frame, expected);
}

// Our choice for codes the font has no glyph for: a cell, nothing drawn.
TEST(Text, CodesWithoutAGlyphTakeACellAndDrawNothing) {
    // The literal is split because a hex escape takes in every hex digit that follows: "\x01B"
    // would be the single code 0x1B.
    EXPECT_EQ(drawn("A\x01"
                    "B",
                    16, 40, 9),
              drawn("A B", 16, 40, 9));
    // Where char is signed, this code is -128 and the 0xff below is -1. Used directly as a table
    // index, either would point before the font.
    EXPECT_EQ(drawn("A\x80"
                    "B",
                    16, 40, 9),
              drawn("A B", 16, 40, 9));
    EXPECT_EQ(drawn("A\xff"
                    "B",
                    16, 40, 9),
              drawn("A B", 16, 40, 9));
}

TEST(Text, GlyphPixelsBelowTheFrameAreDropped) {
    // A whole WorkArea instead of a bare frame, so that rows drawn too low would land in the
    // hidden rows, where they can be seen. From row 196 the glyph covers rows 196 to 203, and only
    // the first four belong to the frame.
    auto area = std::make_unique<WorkArea>();
    std::memset(area.get(), 0x44, sizeof(WorkArea));
    FrameBuffers buffers = setUpBuffers(*area);
    TextState text;
    text.textColour = 9;
    text.textX = 0;
    text.textY = 196;
    drawText(text, buffers.backBuffer, "#");
    // The top four rows show; the hidden rows below keep their bytes.
    EXPECT_EQ(buffers.backBuffer[196 * ScreenWidth + 1], 9);
    EXPECT_EQ(buffers.backBuffer[199 * ScreenWidth + 1], 9);
    const std::uint8_t* hidden = buffers.backBuffer + FrameBytes;
    EXPECT_TRUE(std::all_of(hidden, hidden + HiddenRows * ScreenWidth,
                            [](std::uint8_t b) { return b == 0x44; }));
}

std::vector<std::string> helpLines() {
    // Starts with one empty line, so the count is the number of line feeds plus one. A feed at the
    // very end would add an empty last line.
    std::vector<std::string> lines(1);
    for (const char* at = HelpText; *at; ++at) {
        if (*at == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += *at;
        }
    }
    return lines;
}

TEST(HelpText, IsElevenLinesIn225Bytes) {
    // The eleven lines hold 215 characters, and the ten line feeds between them make 225.
    EXPECT_EQ(std::strlen(HelpText), 225u);
    const std::vector<std::string> expected = {
        "     >> Keyboard Functions <<",
        "Escape = exit",
        "F2     = Toggle Texture/Wire Frame",
        "S      = Save mdl",
        "U      = Undo",
        "Arrows = rotate",
        "+-     = Zoom",
        "",
        "     >> Mouse Functions <<",
        "Left button  = draw / select colours",
        "Right Button = spin",
    };
    EXPECT_EQ(helpLines(), expected);
}

TEST(HelpText, EqualsSignsStandInTheirColumns) {
    std::vector<std::string> lines = helpLines();
    // Stops the test here if lines are missing, since the fixed indices below would run past the
    // vector.
    ASSERT_EQ(lines.size(), 11u);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(lines[i].find('='), 7u) << "line " << i + 1;
    }
    EXPECT_EQ(lines[9].find('='), 13u);
    EXPECT_EQ(lines[10].find('='), 13u);
    EXPECT_EQ(lines[0].find_first_not_of(' '), 5u);
    EXPECT_EQ(lines[8].find_first_not_of(' '), 5u);
}

struct Box {
    // Starts inside out, so the first set pixel replaces all four bounds. An empty frame keeps
    // left at 320 and right at -1.
    int left = ScreenWidth, right = -1, top = ScreenHeight, bottom = -1;
};

Box boundingBox(const std::vector<std::uint8_t>& frame) {
    Box box;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            if (frame[y * ScreenWidth + x] != 0) {
                // All four values are worked out from the old box before it is assigned. The
                // bounds are inclusive.
                box = {std::min(box.left, x), std::max(box.right, x), std::min(box.top, y),
                       std::max(box.bottom, y)};
            }
        }
    }
    return box;
}

TEST(HelpOverlay, IsDrawnInColourFifteenAtEightEight) {
    // Zero instead of the pattern, so that every nonzero byte is a text pixel.
    std::vector<std::uint8_t> frame(FrameBytes, 0);
    TextState text;
    drawHelpOverlay(text, frame.data());
    EXPECT_EQ(text.textColour, 15);
    EXPECT_EQ(text.textX, 8);
    EXPECT_EQ(text.textY, 8);
    EXPECT_TRUE(
        std::all_of(frame.begin(), frame.end(), [](std::uint8_t b) { return b == 0 || b == 15; }));

    // Line 10 holds 36 characters: its cells run from column 8 to 295, and
    // its last glyph, an 's', lies in the cell at 288 on rows 80 to 87.
    std::vector<std::uint8_t> lastCell(FrameBytes, 0);
    // The 36th character starts at 8 + 35 × 8 = 288, and the tenth line at 8 + 9 × 8 = 80.
    stamp(lastCell, LetterS, 288, 80, 15);
    for (int y = 80; y < 88; ++y) {
        for (int x = 288; x < 296; ++x) {
            EXPECT_EQ(frame[y * ScreenWidth + x], lastCell[y * ScreenWidth + x]);
        }
    }

    // The set pixels: the 's' leaves its cell's right column clear, and every
    // glyph at the left margin its cell's left column; 'p' and 'g' of the last
    // line reach row 95.
    Box box = boundingBox(frame);
    EXPECT_EQ(box.left, 9);
    // The widest rows of the 's', 62 and 126-free, end at pixel 6: 288 + 6 = 294.
    EXPECT_EQ(box.right, 294);
    EXPECT_EQ(box.top, 8);
    // The eleventh line starts at 8 + 10 × 8 = 88, so its cells end at row 95.
    EXPECT_EQ(box.bottom, 95);
}

} // namespace
} // namespace tervok
