#pragma once
// The mouse as the program sees it for one pass.

#include <cstdint>

#include "machine/input.h"

namespace tervok {

struct MouseState {
    std::int16_t buttons = 0; // bit 0 left, bit 1 right; compared whole with 1 and 2
    std::int16_t x = 160;
    std::int16_t y = 100;
    std::int16_t dx = 0; // x − 160
    std::int16_t dy = 0; // y − 100
};

struct PaintState;

// Reads the device once, stores MouseState, then picks a colour when the
// left button alone is held over the strip below the colour bar.
void pollMouse(MouseState& mouse, PaintState& paint, Input& input);

} // namespace tervok
