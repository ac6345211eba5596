#pragma once
// What is drawn over the model: the colour bar and swatch, the cursor, and
// the spin marker.

#include <cstdint>

#include "screen/mouse.h"

namespace tervok {

// Palette entries 0..254 along rows 191..196, and the swatch of the selected
// colour at 260..283 × 180..187.
void drawColourBar(std::uint8_t* backBuffer, std::uint8_t selectedColour);
// The crosshair while y ≤ 184, the arrow below, top-left at the pointer; may
// reach the 16 hidden rows below the frame; pixels past column 319 are clipped.
void drawCursor(std::uint8_t* backBuffer, const MouseState& mouse);
// Centred on the screen centre, the point the spin measures from.
void drawSpinMarker(std::uint8_t* backBuffer);

} // namespace tervok
