#pragma once
// A key event of a window system, once its key is known by its make code,
// into the bytes the program reads.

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

} // namespace tervok
