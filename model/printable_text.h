#pragma once
// Names as the console may show them: a file name may hold any byte but '/'
// and the zero, and a line break or an escape sequence in it would split a
// message or reach the terminal as a command.

#include <cstddef>

#include "model/model_image.h"

namespace tervok {

// Room for any name the field holds, every byte written out as \xNN.
inline constexpr std::size_t PrintableNameBytes = 4 * ModelFileNameBytes;

// Copies text into out with each control character written as an escape
// (\n, \t, \r, \e, else \xNN), a backslash as \\, each byte of a character
// that shows nothing or reorders the text (Unicode's default ignorable code
// points, bidirectional controls among them, and the line and paragraph
// separators) and each byte that is not part of a valid UTF-8 character as
// \xNN; the rest as it stands. Cuts the copy short where
// out is full, never inside an escape; out always ends with its zero.
// Gives out.
const char* printable(const char* text, char* out, std::size_t outSize);

} // namespace tervok
