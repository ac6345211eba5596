#include "platform/pure/video_drivers.h"

namespace tervok {
namespace {

bool isSet(const char* value) {
    return value != nullptr && *value != 0;
}

// Whether a driver shows its window on the desktop the environment names.
// The others are left to the user to name: those that draw into memory only
// (offscreen, dummy), which nobody ever sees, and those that take over the
// machine's own screen (KMSDRM), which from an SSH login is not the user's.
bool showsOnTheNamedDesktop(const std::string& driver, const char* display,
                            const char* waylandDisplay) {
    return (driver == "x11" && isSet(display)) || (driver == "wayland" && isSet(waylandDisplay));
}

std::string missingDisplay(const char* display, const char* waylandDisplay) {
    if (!isSet(display) && !isSet(waylandDisplay)) {
        return "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    }
    std::string named;
    if (isSet(display)) {
        named = std::string("DISPLAY=") + display;
    }
    if (isSet(waylandDisplay)) {
        named += (named.empty() ? "" : " or ") + std::string("WAYLAND_DISPLAY=") + waylandDisplay;
    }
    return "no display answers at " + named;
}

} // namespace

VideoDriverChoice chooseVideoDrivers(const char* display, const char* waylandDisplay,
                                     const std::vector<std::string>& available) {
    VideoDriverChoice choice;
    for (const std::string& driver : available) {
        if (showsOnTheNamedDesktop(driver, display, waylandDisplay)) {
            choice.drivers += (choice.drivers.empty() ? "" : ",") + driver;
        }
    }
    choice.missing = missingDisplay(display, waylandDisplay);
    return choice;
}

} // namespace tervok
