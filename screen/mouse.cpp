#include "screen/mouse.h"

#include "screen/painting.h"

namespace tervok {
namespace {

constexpr int CentreX = 160;
constexpr int CentreY = 100;

// The strip that picks: x 0..255 by y 191..199, one column wider than the
// drawn bar and reaching below it.
constexpr int PickBelowRow = 190;
constexpr int PickColumns = 256;

} // namespace

void pollMouse(MouseState& mouse, PaintState& paint, Input& input) {
    MouseReading reading = input.readMouse();
    mouse.buttons = static_cast<std::int16_t>(reading.buttons);
    mouse.x = reading.x;
    mouse.y = reading.y;
    mouse.dx = static_cast<std::int16_t>(mouse.x - CentreX);
    mouse.dy = static_cast<std::int16_t>(mouse.y - CentreY);

    // The left button alone; with both held nothing is picked.
    if (mouse.buttons == 1 && mouse.y > PickBelowRow && mouse.x < PickColumns) {
        paint.selectedColour = static_cast<std::uint8_t>(mouse.x);
    }
}

} // namespace tervok
