/*
 * Keeps the presented frame in memory and lets a driver, where one is attached, set the input just
 * before it is read.
 */
#include "platform/headless/headless_platform.h"

#include <cstring>

#include "platform/system/console.h"

namespace tervok {

void HeadlessPlatform::print(const char* text) {
    printToConsole(text);
}

void HeadlessPlatform::presentFrame(const std::uint8_t* frame) {
    std::memcpy(lastFrame, frame, FrameBytes);
}

void HeadlessPlatform::waitForInput() {
    if (driver_ != nullptr) {
        driver_->inputAwaited();
    } else {
        // With no driver to supply input, a wait asks the run to end.
        ended = true;
    }
}

MouseReading HeadlessPlatform::readMouse() {
    if (driver_ != nullptr) {
        driver_->mouseAboutToBeRead();
    }
    return mouse;
}

} // namespace tervok
