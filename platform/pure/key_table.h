#pragma once
// The keyboard as the program knows it: scan code set 1 of the PC keyboard.
// The window system reports keys by their USB HID usage (the numbers SDL's
// scan codes are), so the table is keyed by those plain numbers.

#include <cstdint>

namespace tervok {

// Usage numbers of the keys the table covers (a few named for callers).
namespace Usage {
inline constexpr int Return = 40;
inline constexpr int Count = 232; // usages 0..231: up to the right GUI key
} // namespace Usage

// The make code a key sends in scan code set 1; for an extended key, the code
// behind its 0xE0 prefix. 0 for a key that a US PC keyboard does not have.
std::uint8_t setOneMakeCode(int usage);

// The byte of a key coming up: the make code with bit 7 set.
inline constexpr std::uint8_t releaseCode(std::uint8_t make) {
    return static_cast<std::uint8_t>(make | 0x80);
}

} // namespace tervok
