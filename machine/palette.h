#pragma once
// The display's colour table, as the program uploads it: 256 entries of
// six-bit red, green and blue, the depth of the original's colour registers.

#include <cstdint>

namespace tervok {

struct PaletteEntry {
    std::uint8_t red, green, blue; // 0..63
};

struct PaletteTable {
    PaletteEntry entries[256];
};

// Six bits widened to eight so that 0 gives 0 and 63 gives 255.
inline constexpr std::uint8_t widenColour(std::uint8_t six) {
    return static_cast<std::uint8_t>((six << 2) | (six >> 4));
}

} // namespace tervok
