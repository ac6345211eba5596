#pragma once
// The keyboard as the program knows it: scan code set 1 of the PC keyboard.
// The window system reports keys by their USB HID usage (the numbers SDL's
// scan codes are), so the table is keyed by those plain numbers.

#include <cstdint>

namespace tervok {

// Usage numbers of the keys the table covers (a few named for callers).
namespace Usage {
inline constexpr int Return = 40;
inline constexpr int KeypadEnter = 88;
inline constexpr int Count = 232; // usages 0..231: up to the right GUI key
} // namespace Usage

// The make code a key sends in scan code set 1; for an extended key, the code
// behind its 0xE0 prefix. 0 for a key that a US PC keyboard does not have.
std::uint8_t setOneMakeCode(int usage);

// The key the program reads a key as, by the symbol on it where it is a
// letter or sign key, by its place otherwise, as the usage of that key on a
// US keyboard (0: none). The letters and signs the program binds (S, U, Y, N,
// '=' and '-') must answer to the keys labelled so on any layout: a key is
// the US key that carries its symbol there (shifted or not: '+' is the key of
// '='). A sign or digit key whose symbol a US keyboard lacks is no key of the
// program's; a letter key whose symbol it lacks (the letters of a layout that
// has no Latin ones) is read by its place. Every other key (the arrows, F1,
// F2, Escape, Enter, the keypad) is read by its place, except that the
// keypad's '+' and '-' zoom as '=' and '-' do.
// symbol: the character the key shows, as its code point (the window
// system's key code for a character key); 0 where the window system names
// none, and then the key's place decides.
int labelledUsage(int usage, long symbol);

// The byte the program reads for a key: the make code of labelledUsage.
std::uint8_t labelledMakeCode(int usage, long symbol);

// The byte of a key coming up: the make code with bit 7 set.
inline constexpr std::uint8_t releaseCode(std::uint8_t make) {
    return static_cast<std::uint8_t>(make | 0x80);
}

} // namespace tervok
