/*
 * Decides from the environment whether a message box would be seen, and gathers its text in a
 * fixed buffer that stays zero-terminated.
 */
#include "platform/pure/refusal_box.h"

#include <algorithm>
#include <cstring>

namespace tervok {
namespace {

bool isSet(const char* value) {
    return value != nullptr && *value != 0;
}

} // namespace

bool refusalNeedsBox(bool errorsToTerminal, const char* display, const char* waylandDisplay,
                     const char* videoDriver) {
    if (errorsToTerminal) {
        return false;
    }
    // An unset or empty driver name rules nothing out; the displays then decide.
    if (isSet(videoDriver) && std::strcmp(videoDriver, "x11") != 0 &&
        std::strcmp(videoDriver, "wayland") != 0) {
        return false;
    }
    return isSet(display) || isSet(waylandDisplay);
}

void RefusalLines::add(const char* text) {
    // One place stays for the terminating zero.
    const std::size_t room = text_.size() - 1 - length_;
    // Text that does not fit is cut mid-line: with 2040 bytes kept, 7 more go in.
    const std::size_t size = std::min(std::strlen(text), room);
    std::memcpy(text_.data() + length_, text, size);
    length_ += size;
    text_[length_] = 0;
}

const char* RefusalLines::lines() {
    // This shortens the store itself, so text added afterwards continues the last line.
    if (length_ > 0 && text_[length_ - 1] == '\n') {
        text_[--length_] = 0;
    }
    return text_.data();
}

} // namespace tervok
