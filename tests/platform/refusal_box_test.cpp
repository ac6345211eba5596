// A refusal is also shown in a message box only where nobody reads the
// console and a person sees the desktop the environment names.

#include "platform/pure/refusal_box.h"

#include <string>

#include <gtest/gtest.h>

namespace tervok {
namespace {

// Each row feeds refusalNeedsBox one environment and states the verdict. The box needs all three:
// no terminal, a non-empty display or Wayland name, and no driver that draws out of sight. So ":0"
// alone gives true, but ":0" with "dummy" gives false.
TEST(RefusalBox, ShownOnlyWithoutATerminalAndOnAVisibleDesktop) {
    const struct {
        const char* what;
        bool terminal;
        const char* display;
        const char* wayland;
        const char* driver;
        bool box;
    } cases[] = {
        {"from a file manager under X", false, ":0", nullptr, nullptr, true},
        {"from a menu under Wayland", false, nullptr, "wayland-0", nullptr, true},
        {"from a terminal", true, ":0", "wayland-0", nullptr, false},
        {"no desktop at all (an SSH login, a cron job)", false, nullptr, nullptr, nullptr, false},
        {"empty values count as unset", false, "", "", nullptr, false},
        {"X named as the driver", false, ":0", nullptr, "x11", true},
        {"Wayland named as the driver", false, nullptr, "wayland-0", "wayland", true},
        {"the dummy driver, which nobody sees", false, ":0", nullptr, "dummy", false},
        {"the offscreen driver", false, ":0", "wayland-0", "offscreen", false},
        {"an empty driver is not named", false, ":0", nullptr, "", true},
    };
    for (const auto& c : cases) {
        // The row's description is printed on failure, as the loop reports the same source line
        // for each case.
        EXPECT_EQ(refusalNeedsBox(c.terminal, c.display, c.wayland, c.driver), c.box) << c.what;
    }
}

TEST(RefusalBox, KeepsTheLinesWithoutTheLastBreakAndDropsWhatDoesNotFit) {
    RefusalLines lines;
    EXPECT_TRUE(lines.empty());
    EXPECT_STREQ(lines.lines(), "");
    lines.add("Main mem ok\n");
    lines.add("Cannot open bad.mdl: 8 bytes, shorter than the 84-byte header\n");
    EXPECT_FALSE(lines.empty());
    // Only the last break goes; the one between the two lines stays.
    EXPECT_STREQ(lines.lines(),
                 "Main mem ok\nCannot open bad.mdl: 8 bytes, shorter than the 84-byte header");

    RefusalLines full;
    const std::string line(1000, 'x');
    for (int i = 0; i < 5; ++i) {
        // Five lines of 1001 characters make 5005, far more than is kept.
        full.add((line + "\n").c_str());
    }
    const std::string kept = full.lines();
    // What fits is cut inside a line, not at a line's end: two whole lines take 2002 characters
    // and 45 of the third fill up the 2047.
    EXPECT_EQ(kept.size(), 2047U);
    EXPECT_EQ(kept.substr(0, 1001), line + "\n");
    EXPECT_EQ(kept.back(), 'x');
}

} // namespace
} // namespace tervok
