/*
 * Two bit sets follow the buttons: a press sets both, a release clears only the held one, and a
 * poll reports their union.
 */
#include "platform/pure/mouse_latch.h"

namespace tervok {

void pressButton(MouseLatch& latch, std::uint16_t button) {
    latch.held = static_cast<std::uint16_t>(latch.held | button);
    latch.pressedSincePoll = static_cast<std::uint16_t>(latch.pressedSincePoll | button);
}

void releaseButton(MouseLatch& latch, std::uint16_t button) {
    latch.held = static_cast<std::uint16_t>(latch.held & ~button);
}

void releaseAllButtons(MouseLatch& latch) {
    latch.held = 0;
}

std::uint16_t buttonsToReport(const MouseLatch& latch) {
    return static_cast<std::uint16_t>(latch.held | latch.pressedSincePoll);
}

std::uint16_t pollButtons(MouseLatch& latch) {
    const std::uint16_t buttons = buttonsToReport(latch);
    // Cleared only after the union is taken; a button still down stays in held and reads again at
    // the next poll.
    latch.pressedSincePoll = 0;
    return buttons;
}

} // namespace tervok
