#pragma once
// What a window system sends, as the program reads it: a key event, once its
// key is known by its make code, into the bytes of the keyboard; and the
// requests to close the program (the window's close, another file given to
// the page), counted as they come.

#include <cstdint>

#include "platform/pure/key_queue.h"
#include "platform/pure/key_table.h"

namespace tervok {

// Down: the make code; up: the release code; a held key's automatic repeat
// stores the make code again. Keys without a code (make 0) send nothing.
inline void queueKeyEvent(KeyQueue& keys, std::uint8_t make, bool down, bool repeat) {
    if (make == 0) {
        return;
    }
    if (!down) {
        keys.push(releaseCode(make));
    } else if (repeat) {
        keys.pushRepeat(make);
    } else {
        keys.push(make);
    }
}

// Takes one of the close requests waiting: whether there was one. The program
// takes them one at a time, so each one asks, where the skin has unsaved
// paint, whether to save first.
inline bool takeCloseRequest(int& waiting) {
    if (waiting == 0) {
        return false;
    }
    --waiting;
    return true;
}

} // namespace tervok
