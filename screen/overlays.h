#pragma once
// What is drawn over the model: the colour bar and swatch, the cursor, and
// the spin marker.

#include <cstdint>

#include "screen/mouse.h"

namespace tervok {

void drawColourBar(std::uint8_t* backBuffer, std::uint8_t selectedColour);
// The crosshair while y ≤ 184, the arrow below; may reach the hidden rows.
void drawCursor(std::uint8_t* backBuffer, const MouseState& mouse);
void drawSpinMarker(std::uint8_t* backBuffer);

} // namespace tervok
