/*
 * Clears the frame or copies it for undo, leaving out the hidden rows below.
 */
#include "screen/frame_buffers.h"

#include <cstring>

namespace tervok {

void clearFrame(FrameBuffers& buffers) {
    std::memset(buffers.backBuffer, 0, FrameBytes);
}

void snapshotFrame(FrameBuffers& buffers) {
    std::memcpy(buffers.undoBuffer, buffers.backBuffer, FrameBytes);
}

} // namespace tervok
