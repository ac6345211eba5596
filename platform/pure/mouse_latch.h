#pragma once
// The mouse buttons between two polls. The program polls once a pass, so a
// click shorter than a pass would fall between two polls; a button that went
// down since the last poll therefore reads as pressed by the next one, even
// if it is already up again.

#include <cstdint>

namespace tervok {

inline constexpr std::uint16_t LeftButton = 1;  // bit 0
inline constexpr std::uint16_t RightButton = 2; // bit 1

struct MouseLatch {
    std::uint16_t held = 0;             // buttons down now
    std::uint16_t pressedSincePoll = 0; // buttons that went down since the last poll
};

void pressButton(MouseLatch& latch, std::uint16_t button);
void releaseButton(MouseLatch& latch, std::uint16_t button);
// Every button up, as after the focus went to another window: its release
// would come there. A press since the last poll still reads once.
void releaseAllButtons(MouseLatch& latch);
// The buttons as the next poll will report them.
std::uint16_t buttonsToReport(const MouseLatch& latch);
// The buttons as the poll reports them; starts the next interval.
std::uint16_t pollButtons(MouseLatch& latch);

} // namespace tervok
