// The program polls the buttons once a pass; a click between two polls must
// still be seen, pressed, by one of them.

#include "platform/pure/mouse_latch.h"

#include <gtest/gtest.h>

namespace tervok {
namespace {

// Both events come before the first poll, so the latch has to remember the press beyond the
// release. The first poll hands it out and uses it up.
TEST(MouseLatch, AClickBetweenTwoPollsReadsAsPressedOnce) {
    MouseLatch latch;
    pressButton(latch, LeftButton);
    releaseButton(latch, LeftButton);
    EXPECT_EQ(pollButtons(latch), LeftButton);
    EXPECT_EQ(pollButtons(latch), 0);
}

TEST(MouseLatch, AHeldButtonReadsPressedUntilItsRelease) {
    MouseLatch latch;
    pressButton(latch, RightButton);
    // Polling must not use up a button that is still down.
    EXPECT_EQ(pollButtons(latch), RightButton);
    EXPECT_EQ(pollButtons(latch), RightButton);
    releaseButton(latch, RightButton);
    EXPECT_EQ(pollButtons(latch), 0);
}

// Polls give a set of bits, one per button. Using up the right button's click must leave the held
// left one alone.
TEST(MouseLatch, AShortClickOfOneButtonJoinsTheOtherHeld) {
    MouseLatch latch;
    pressButton(latch, LeftButton);
    EXPECT_EQ(pollButtons(latch), LeftButton);
    pressButton(latch, RightButton);
    releaseButton(latch, RightButton);
    EXPECT_EQ(pollButtons(latch), LeftButton | RightButton);
    EXPECT_EQ(pollButtons(latch), LeftButton);
}

// The first poll has already seen the left press, so it must not be reported again after the
// release.
TEST(MouseLatch, AReleaseAfterAPollIsSeenByTheNext) {
    MouseLatch latch;
    pressButton(latch, LeftButton);
    EXPECT_EQ(pollButtons(latch), LeftButton);
    releaseButton(latch, LeftButton);
    pressButton(latch, RightButton);
    EXPECT_EQ(pollButtons(latch), RightButton);
}

} // namespace
} // namespace tervok
