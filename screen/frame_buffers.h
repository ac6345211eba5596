#pragma once
// The off-screen frame that every drawing writes into, and the undo copy.

#include <cstdint>

#include "machine/frame.h"

namespace tervok {

struct FrameBuffers {
    std::uint8_t* backBuffer = nullptr; // 200 visible rows, then the 16 hidden rows
    std::uint8_t* undoBuffer = nullptr;
};

// All 64,000 bytes of the BackBuffer become 0; the hidden rows are left alone.
void clearFrame(FrameBuffers& buffers);
// The 64,000 bytes of the BackBuffer into the UndoBuffer.
void snapshotFrame(FrameBuffers& buffers);

} // namespace tervok
