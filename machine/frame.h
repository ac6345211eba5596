#pragma once
// The shape of the screen every layer draws into or shows: 320×200 palette
// indices, one byte a pixel, and the spare rows below it that only the cursor
// may reach.

namespace tervok {

inline constexpr int ScreenWidth = 320;
inline constexpr int ScreenHeight = 200;
inline constexpr int FrameBytes = ScreenWidth * ScreenHeight;
// Rows below the frame that catch the cursor near the bottom edge.
inline constexpr int HiddenRows = 16;

} // namespace tervok
