#pragma once
// The 8×8 text overlay: the font, drawText, and the help screen.

#include <cstdint>

namespace tervok {

// 96 glyphs for codes 32..127, 64 bytes each, one byte per pixel: 0 clear,
// 15 set, so the glyph drawer tests bytes and needs no bit operations.
struct FontTable {
    std::uint8_t glyphs[96][64];
};
extern const FontTable Font;

struct TextState {
    std::uint8_t textColour = 0;
    std::int16_t textX = 0;
    std::int16_t textY = 0;
    friend bool operator==(const TextState&, const TextState&) = default;
};

// Draws a zero-terminated text at (textX, textY) into the 320-wide frame.
// Space and carriage return take a cell and draw nothing; a line feed goes
// down 8 rows, back to textX. Codes without a glyph (below 32, above 127)
// take a cell and draw nothing. A glyph pixel whose place lies outside the
// frame's 64,000 bytes is dropped.
void drawText(const TextState& text, std::uint8_t* frame, const char* string);

// The help screen: 225 bytes of text (eleven lines joined by ten line feeds),
// then the terminating zero.
extern const char HelpText[];
void drawHelpOverlay(TextState& text, std::uint8_t* frame);

} // namespace tervok
