#pragma once
// The off-screen frame that every drawing writes into, and the undo copy.

#include <cstdint>
#include <cstring>

#include "machine/frame.h"

namespace tervok {

struct FrameBuffers {
    std::uint8_t* backBuffer = nullptr; // 200 visible rows, then the 16 hidden rows
    std::uint8_t* undoBuffer = nullptr;
};

// All 64,000 bytes of the BackBuffer become 0; the hidden rows are left alone.
inline void clearFrame(FrameBuffers& buffers) {
    std::memset(buffers.backBuffer, 0, FrameBytes);
}
// The 64,000 bytes of the BackBuffer into the UndoBuffer.
inline void snapshotFrame(FrameBuffers& buffers) {
    std::memcpy(buffers.undoBuffer, buffers.backBuffer, FrameBytes);
}

} // namespace tervok
