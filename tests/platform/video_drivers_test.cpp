// The window opens only on the desktop the environment names; otherwise the
// line says what is missing.

#include "platform/pure/video_drivers.h"

#include <gtest/gtest.h>

namespace tervok {
namespace {

// SDL 2.26's drivers on Debian, in its order.
const std::vector<std::string> Debian = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};

// One environment and the choice expected from it. A null display or wayland is an unset variable;
// drivers is a comma-separated list, empty when there is nothing to try. missing is filled in even
// when drivers are found, since it is the line for when none of them answers.
struct DriverCase {
    const char* what;
    const char* display;
    const char* wayland;
    std::vector<std::string> available;
    const char* drivers;
    const char* missing;
};

TEST(VideoDrivers, TriesOnlyVisibleDriversOfTheNamedDisplays) {
    const DriverCase cases[] = {
        {"an SSH login", nullptr, nullptr, Debian, "",
         "no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
        {"empty values count as unset", "", "", Debian, "",
         "no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
        {"an X session", ":0", nullptr, Debian, "x11", "no display answers at DISPLAY=:0"},
        {"a Wayland session with X beside it", ":1", "wayland-0", Debian, "x11,wayland",
         "no display answers at DISPLAY=:1 or WAYLAND_DISPLAY=wayland-0"},
        {"Wayland alone", nullptr, "wayland-1", Debian, "wayland",
         "no display answers at WAYLAND_DISPLAY=wayland-1"},
        {"a build with only invisible drivers",
         ":0",
         nullptr,
         {"offscreen", "dummy"},
         "",
         "no display answers at DISPLAY=:0"},
    };
    for (const DriverCase& c : cases) {
        // The variables come in as arguments, so the cases need neither a display nor changes to
        // the process's environment. With both set, Debian's six drivers come down to
        // "x11,wayland".
        const VideoDriverChoice choice = chooseVideoDrivers(c.display, c.wayland, c.available);
        EXPECT_EQ(choice.drivers, c.drivers) << c.what;
        EXPECT_EQ(choice.missing, c.missing) << c.what;
    }
}

} // namespace
} // namespace tervok
