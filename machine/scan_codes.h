#pragma once
// The keys the program binds, as the keyboard sends them: PC scan code set 1,
// the press; the release is the same code with bit 7 set.

#include <cstdint>

namespace tervok::Scan {

inline constexpr std::uint8_t Escape = 1;
inline constexpr std::uint8_t Minus = 12;
inline constexpr std::uint8_t Equals = 13;
inline constexpr std::uint8_t Y = 21;
inline constexpr std::uint8_t U = 22;
inline constexpr std::uint8_t S = 31;
inline constexpr std::uint8_t N = 49;
inline constexpr std::uint8_t F1 = 59;
inline constexpr std::uint8_t F2 = 60;
inline constexpr std::uint8_t Up = 72;
inline constexpr std::uint8_t Left = 75;
inline constexpr std::uint8_t Right = 77;
inline constexpr std::uint8_t Down = 80;

} // namespace tervok::Scan
