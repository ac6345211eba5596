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
    friend bool operator==(const MouseState&, const MouseState&) = default;
};

// The screen centre, from which the spin measures the pointer's offset.
inline constexpr int MouseCentreX = 160;
inline constexpr int MouseCentreY = 100;

// Reads the device once and stores the reading for the rest of the pass.
inline void pollMouse(MouseState& mouse, Input& input) {
    const MouseReading reading = input.readMouse();
    mouse.buttons = static_cast<std::int16_t>(reading.buttons);
    mouse.x = reading.x;
    mouse.y = reading.y;
    mouse.dx = static_cast<std::int16_t>(mouse.x - MouseCentreX);
    mouse.dy = static_cast<std::int16_t>(mouse.y - MouseCentreY);
}

} // namespace tervok
