#include "screen/text.h"

#include "machine/frame.h"
#include "screen/palette.h"

namespace tervok {
namespace {

// The font as eight row values per glyph, top row first; the bit of weight 128
// is the leftmost pixel. Codes 32 to 127.
constexpr std::uint8_t PackedFont[96][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},               // 32 space
    {24, 24, 24, 24, 24, 0, 24, 0},         // 33 '!'
    {54, 54, 54, 0, 0, 0, 0, 0},            // 34 '"'
    {108, 108, 254, 108, 254, 108, 108, 0}, // 35 '#'
    {24, 62, 96, 48, 2, 116, 24, 0},        // 36 '$'
    {0, 198, 204, 24, 48, 102, 198, 0},     // 37 '%'
    {56, 108, 56, 118, 220, 204, 118, 0},   // 38 '&'
    {24, 24, 48, 0, 0, 0, 0, 0},            // 39 apostrophe
    {12, 24, 48, 48, 48, 24, 12, 0},        // 40 '('
    {48, 24, 12, 12, 12, 24, 48, 0},        // 41 ')'
    {0, 102, 60, 255, 60, 102, 0, 0},       // 42 '*'
    {0, 24, 24, 126, 24, 24, 0, 0},         // 43 '+'
    {0, 0, 0, 0, 0, 24, 24, 48},            // 44 ','
    {0, 0, 0, 126, 0, 0, 0, 0},             // 45 '-'
    {0, 0, 0, 0, 0, 24, 24, 0},             // 46 '.'
    {6, 12, 24, 48, 96, 192, 128, 0},       // 47 '/'
    {124, 198, 206, 222, 246, 230, 124, 0}, // 48 '0'
    {24, 56, 24, 24, 24, 24, 60, 0},        // 49 '1'
    {124, 6, 6, 28, 48, 96, 126, 0},        // 50 '2'
    {124, 6, 6, 28, 6, 6, 124, 0},          // 51 '3'
    {28, 60, 108, 204, 254, 12, 12, 0},     // 52 '4'
    {126, 96, 124, 6, 6, 6, 124, 0},        // 53 '5'
    {30, 48, 96, 124, 102, 102, 60, 0},     // 54 '6'
    {126, 6, 12, 24, 48, 96, 96, 0},        // 55 '7'
    {60, 102, 102, 60, 102, 102, 60, 0},    // 56 '8'
    {60, 102, 102, 62, 6, 6, 60, 0},        // 57 '9'
    {0, 24, 24, 0, 0, 24, 24, 0},           // 58 ':'
    {0, 24, 24, 0, 0, 24, 24, 48},          // 59 ';'
    {12, 24, 48, 96, 48, 24, 12, 0},        // 60 '<'
    {0, 0, 126, 0, 0, 126, 0, 0},           // 61 '='
    {48, 24, 12, 6, 12, 24, 48, 0},         // 62 '>'
    {124, 6, 6, 28, 24, 0, 24, 0},          // 63 '?'
    {124, 198, 222, 222, 222, 192, 120, 0}, // 64 '@'
    {24, 60, 102, 102, 126, 102, 102, 0},   // 65 'A'
    {124, 102, 102, 124, 102, 102, 124, 0}, // 66 'B'
    {62, 96, 96, 96, 96, 96, 62, 0},        // 67 'C'
    {124, 102, 102, 102, 102, 102, 124, 0}, // 68 'D'
    {126, 96, 96, 124, 96, 96, 126, 0},     // 69 'E'
    {63, 48, 48, 62, 48, 48, 48, 0},        // 70 'F'
    {62, 96, 96, 96, 110, 102, 62, 0},      // 71 'G'
    {102, 102, 102, 126, 102, 102, 102, 0}, // 72 'H'
    {60, 24, 24, 24, 24, 24, 60, 0},        // 73 'I'
    {30, 12, 12, 12, 12, 12, 248, 0},       // 74 'J'
    {198, 204, 216, 240, 216, 204, 198, 0}, // 75 'K'
    {96, 96, 96, 96, 96, 96, 126, 0},       // 76 'L'
    {198, 238, 254, 214, 198, 198, 198, 0}, // 77 'M'
    {198, 230, 246, 222, 206, 198, 198, 0}, // 78 'N'
    {60, 102, 102, 102, 102, 102, 60, 0},   // 79 'O'
    {124, 102, 102, 124, 96, 96, 96, 0},    // 80 'P'
    {60, 102, 102, 102, 102, 108, 54, 0},   // 81 'Q'
    {124, 102, 102, 124, 120, 108, 102, 0}, // 82 'R'
    {62, 96, 96, 60, 6, 6, 124, 0},         // 83 'S'
    {126, 24, 24, 24, 24, 24, 24, 0},       // 84 'T'
    {102, 102, 102, 102, 102, 102, 62, 0},  // 85 'U'
    {102, 102, 102, 102, 102, 60, 24, 0},   // 86 'V'
    {198, 198, 198, 214, 254, 238, 198, 0}, // 87 'W'
    {198, 198, 108, 56, 108, 198, 198, 0},  // 88 'X'
    {102, 102, 102, 60, 24, 24, 24, 0},     // 89 'Y'
    {254, 12, 24, 48, 96, 192, 254, 0},     // 90 'Z'
    {60, 48, 48, 48, 48, 48, 60, 0},        // 91 '['
    {192, 96, 48, 24, 12, 6, 2, 0},         // 92 backslash
    {60, 12, 12, 12, 12, 12, 60, 0},        // 93 ']'
    {16, 56, 108, 198, 0, 0, 0, 0},         // 94 '^'
    {0, 0, 0, 0, 0, 0, 0, 255},             // 95 '_'
    {0, 24, 24, 12, 0, 0, 0, 0},            // 96 '`'
    {0, 0, 124, 6, 62, 102, 62, 0},         // 97 'a'
    {96, 96, 124, 102, 102, 102, 124, 0},   // 98 'b'
    {0, 0, 62, 96, 96, 96, 62, 0},          // 99 'c'
    {6, 6, 62, 102, 102, 102, 62, 0},       // 100 'd'
    {0, 0, 60, 102, 126, 96, 62, 0},        // 101 'e'
    {30, 48, 48, 124, 48, 48, 48, 0},       // 102 'f'
    {0, 0, 62, 102, 102, 62, 6, 124},       // 103 'g'
    {96, 96, 124, 102, 102, 102, 102, 0},   // 104 'h'
    {24, 0, 24, 24, 24, 24, 24, 0},         // 105 'i'
    {12, 0, 12, 12, 12, 12, 12, 120},       // 106 'j'
    {96, 96, 102, 108, 120, 108, 102, 0},   // 107 'k'
    {56, 24, 24, 24, 24, 24, 24, 0},        // 108 'l'
    {0, 0, 198, 254, 214, 198, 198, 0},     // 109 'm'
    {0, 0, 124, 102, 102, 102, 102, 0},     // 110 'n'
    {0, 0, 60, 102, 102, 102, 60, 0},       // 111 'o'
    {0, 0, 124, 102, 102, 102, 124, 96},    // 112 'p'
    {0, 0, 62, 102, 102, 102, 62, 6},       // 113 'q'
    {0, 0, 110, 112, 96, 96, 96, 0},        // 114 'r'
    {0, 0, 62, 96, 60, 6, 124, 0},          // 115 's'
    {48, 48, 126, 48, 48, 48, 30, 0},       // 116 't'
    {0, 0, 102, 102, 102, 102, 62, 0},      // 117 'u'
    {0, 0, 102, 102, 102, 60, 24, 0},       // 118 'v'
    {0, 0, 198, 198, 214, 254, 198, 0},     // 119 'w'
    {0, 0, 198, 108, 56, 108, 198, 0},      // 120 'x'
    {0, 0, 102, 102, 102, 62, 6, 124},      // 121 'y'
    {0, 0, 126, 12, 24, 48, 126, 0},        // 122 'z'
    {0, 14, 24, 24, 112, 24, 24, 14},       // 123 '{'
    {0, 24, 24, 24, 0, 24, 24, 24},         // 124 '|'
    {0, 112, 24, 24, 14, 24, 24, 112},      // 125 '}'
    {60, 66, 153, 161, 161, 153, 66, 60},   // 126 circled C
    {0, 0, 0, 0, 0, 0, 0, 0},               // 127 blank
};

constexpr std::uint8_t FontSetPixel = 15;

// Spread over one byte per pixel at compile time, so that drawing a glyph
// tests bytes and never unpacks bits.
constexpr FontTable expandFont() {
    FontTable table{};
    for (int glyph = 0; glyph < 96; ++glyph) {
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                bool set = (PackedFont[glyph][row] & (0x80 >> column)) != 0;
                table.glyphs[glyph][row * 8 + column] = set ? FontSetPixel : 0;
            }
        }
    }
    return table;
}

constexpr int CellWidth = 8;
constexpr int CellHeight = 8;
constexpr int LineFeedBytes = CellHeight * ScreenWidth;

// Set pixels get the colour; clear ones leave the picture as it is. A pixel
// that would fall outside the visible frame is dropped, so that badly placed
// text can reach neither the hidden rows nor the undo copy behind them.
void drawGlyph(const std::uint8_t* glyph, std::uint8_t colour, std::uint8_t* frame,
               std::int32_t pen) {
    for (int row = 0; row < CellHeight; ++row) {
        for (int column = 0; column < CellWidth; ++column) {
            std::int32_t at = pen + row * ScreenWidth + column;
            if (glyph[row * CellWidth + column] != 0 && at >= 0 && at < FrameBytes) {
                frame[at] = colour;
            }
        }
    }
}

} // namespace

constinit const FontTable Font = expandFont();

void drawText(const TextState& text, std::uint8_t* frame, const char* string) {
    std::int32_t lineStart = std::int32_t{text.textY} * ScreenWidth;
    std::int32_t pen = lineStart + text.textX;
    for (const char* at = string; *at != 0; ++at) {
        auto code = static_cast<unsigned char>(*at);
        if (code == '\n') {
            lineStart += LineFeedBytes;
            pen = lineStart + text.textX;
            continue;
        }
        // Space and carriage return only take a cell; so do codes the font
        // has no glyph for.
        if (code > 32 && code < 128) {
            drawGlyph(Font.glyphs[code - 32], text.textColour, frame, pen);
        }
        pen += CellWidth;
    }
}

// Two halves, keys and mouse, with an empty line between them.
const char HelpText[] = "     >> Keyboard Functions <<\n"
                        "Escape = exit\n"
                        "F2     = Toggle Texture/Wire Frame\n"
                        "S      = Save mdl\n"
                        "U      = Undo\n"
                        "Arrows = rotate\n"
                        "+-     = Zoom\n"
                        "\n"
                        "     >> Mouse Functions <<\n"
                        "Left button  = draw / select colours\n"
                        "Right Button = spin";
// 225 bytes of text, ten of them line feeds, and the terminating zero.
static_assert(sizeof(HelpText) == 226);

void drawHelpOverlay(TextState& text, std::uint8_t* frame) {
    text.textColour = TextColour;
    text.textX = 8;
    text.textY = 8;
    drawText(text, frame, HelpText);
}

} // namespace tervok
