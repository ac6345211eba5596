#pragma once
// The built-in colour table, and the colour of text.

#include <cstdint>

#include "machine/palette.h"

namespace tervok {

extern const PaletteTable Palette;

inline constexpr std::uint8_t TextColour = 15;

} // namespace tervok
