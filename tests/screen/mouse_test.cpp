#include "screen/mouse.h"

#include <gtest/gtest.h>

#include "tests/support/test_platform.h"
#include "screen/painting.h"

namespace tervok {
namespace {

TEST(PollMouse, StoresOneReadingAndTheOffsetFromTheCentre) {
    TestPlatform platform;
    platform.mouse = {2, 300, 20};
    MouseState mouse;
    pollMouse(mouse, platform);
    EXPECT_EQ(platform.mouseReads, 1);
    EXPECT_EQ(mouse.buttons, 2);
    EXPECT_EQ(mouse.x, 300);
    EXPECT_EQ(mouse.y, 20);
    EXPECT_EQ(mouse.dx, 140);
    EXPECT_EQ(mouse.dy, -80);

    platform.mouse = {0, 0, 199};
    pollMouse(mouse, platform);
    EXPECT_EQ(platform.mouseReads, 2);
    EXPECT_EQ(mouse.dx, -160);
    EXPECT_EQ(mouse.dy, 99);
}

struct PickCase {
    std::uint16_t buttons;
    std::int16_t x, y;
    bool picks;
};

// The strip x 0..255 by y 191..199, the left button alone.
constexpr PickCase PickCases[] = {
    {1, 255, 191, true},                        // one column past the drawn bar
    {1, 256, 191, false},                       // beyond the strip
    {1, 100, 190, false},                       // the row above the strip
    {1, 100, 191, true},                        // its top row
    {1, 0, 199, true},                          // its bottom-left corner, below the bar
    {1, 37, 195, true},   {3, 100, 195, false}, // both buttons
    {2, 100, 195, false},                       // the right button
    {0, 100, 195, false}, {1, 100, 100, false},
};

TEST(PickColour, OnlyInTheStripWithTheLeftButtonAlone) {
    for (const PickCase& c : PickCases) {
        TestPlatform platform;
        platform.mouse = {c.buttons, c.x, c.y};
        MouseState mouse;
        PaintState paint;
        paint.selectedColour = 7;
        pollMouse(mouse, platform);
        pickColour(paint, mouse);
        EXPECT_EQ(paint.selectedColour, c.picks ? c.x : 7)
            << "buttons " << c.buttons << " at (" << c.x << ", " << c.y << ")";
    }
}

TEST(PaintState, StartsWithWhite) {
    PaintState paint;
    EXPECT_EQ(paint.selectedColour, 254);
    EXPECT_EQ(paint.strokeActive, 0);
}

} // namespace
} // namespace tervok
