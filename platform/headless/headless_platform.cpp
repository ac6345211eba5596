#include "platform/headless/headless_platform.h"

#include <cstdio>
#include <cstring>

#include "platform/pure/close_requests.h"
#include "platform/system/console.h"

namespace tervok {

void HeadlessPlatform::print(const char* text) {
    if (echoConsole) {
        printToConsole(text);
    } else {
        consoleOutput += text;
    }
}

ReadResult HeadlessPlatform::readFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                                      std::size_t& bytesRead) {
    overridden_ = false;
    return files.readFile(name, dest, capacity, bytesRead);
}

bool HeadlessPlatform::replaceFile(const char* name, const std::uint8_t* data, std::size_t size) {
    overridden_ = static_cast<bool>(replaceOverride);
    if (replaceOverride) {
        return replaceOverride(name, data, size);
    }
    return files.replaceFile(name, data, size);
}

ReadResult HeadlessPlatform::readModel(const char* name, std::uint8_t* dest, std::size_t capacity,
                                       std::size_t& bytesRead) {
    overridden_ = false;
    return files.readModel(name, dest, capacity, bytesRead);
}

bool HeadlessPlatform::writeModel(const char* name, const std::uint8_t* data, std::size_t size) {
    overridden_ = static_cast<bool>(replaceOverride);
    if (replaceOverride) {
        return replaceOverride(name, data, size);
    }
    return files.writeModel(name, data, size);
}

void HeadlessPlatform::showSaveOutcome(bool saved, const char* reason) {
    ++saveOutcomes;
    lastSaveSaved = saved;
    std::snprintf(lastSaveReason, sizeof lastSaveReason, "%s", reason);
}

bool HeadlessPlatform::setDisplayMode(int mode) {
    if (mode == GraphicsMode && !displayAvailable) {
        return false;
    }
    displayMode = mode;
    ++modeSwitches;
    return true;
}

void HeadlessPlatform::presentFrame(const std::uint8_t* frame) {
    std::memcpy(lastFrame, frame, FrameBytes);
    ++framesPresented;
    if (onPresent) {
        onPresent(*this);
    }
}

void HeadlessPlatform::waitForInput() {
    if (onWait) {
        onWait(*this);
    } else {
        // Nobody will ever feed another byte: end rather than wait for ever.
        ended = true;
    }
}

bool HeadlessPlatform::quitRequested() {
    return takeCloseRequest(closeRequests);
}

MouseReading HeadlessPlatform::readMouse() {
    ++mouseReads;
    if (onReadMouse) {
        onReadMouse(*this);
    }
    return mouse;
}

} // namespace tervok
