#pragma once
// The passes of the program: each builds one whole frame and presents it.

#include "app/program_state.h"
#include "platform/platform.h"

namespace tervok {

// Scan codes the program binds (set 1).
namespace Scan {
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
} // namespace Scan

// One pass: builds a whole frame and presents it. Gives false, without
// presenting, when it saw Escape or the window was closed.
bool runPass(ProgramState& state, Platform& platform);
// Passes until Escape, then restores the keyboard handler.
void runInteractionLoop(ProgramState& state, Platform& platform);
// Draws the question over the frame so far, presents it, and waits for Y or N
// (nothing else answers, Escape included). Gives true for yes; a window
// closed meanwhile counts as no.
bool promptSave(ProgramState& state, Platform& platform);

} // namespace tervok
