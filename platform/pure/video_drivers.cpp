#include "platform/pure/video_drivers.h"

namespace tervok {
namespace {

bool isSet(const char* value) {
    return value != nullptr && *value != 0;
}

// Drivers that draw into memory only: no person ever sees their window.
bool isInvisible(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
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
        // X11 and Wayland reach only the display the environment names.
        const bool unnamed =
            (driver == "x11" && !isSet(display)) || (driver == "wayland" && !isSet(waylandDisplay));
        if (isInvisible(driver) || unnamed) {
            continue;
        }
        choice.drivers += (choice.drivers.empty() ? "" : ",") + driver;
    }
    choice.missing = missingDisplay(display, waylandDisplay);
    return choice;
}

} // namespace tervok
