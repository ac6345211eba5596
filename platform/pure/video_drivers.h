#pragma once
// Which of the window system's video drivers may open the window. A window
// that nobody can see is worse than none: the program would run for ever,
// deaf to every key. So where the user has not named a driver, only those
// that show the window on the desktop the environment names (DISPLAY,
// WAYLAND_DISPLAY) are tried; where none is left, the program says what is
// missing.

#include <string>
#include <vector>

namespace tervok {

struct VideoDriverChoice {
    // The drivers to try, in order, separated by commas; empty when none can
    // show a window.
    std::string drivers;
    // What is missing, for the line "Cannot open a window: ..." when no
    // driver opens: the display the environment names, or that it names none.
    std::string missing;
};

// display, waylandDisplay: the environment's DISPLAY and WAYLAND_DISPLAY, or
// null where unset. available: the drivers the window system has, in its
// order of preference.
VideoDriverChoice chooseVideoDrivers(const char* display, const char* waylandDisplay,
                                     const std::vector<std::string>& available);

} // namespace tervok
