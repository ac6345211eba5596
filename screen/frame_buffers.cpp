#include "screen/frame_buffers.h"

#include <cstring>

namespace tervok {

// The WorkArea fixes the BackBuffer at offset 0 and the UndoBuffer at 69,120,
// with the 16 hidden rows between them.
FrameBuffers setUpBuffers(WorkArea& workArea) {
    return {workArea.backBuffer, workArea.undoBuffer};
}

void clearFrame(FrameBuffers& buffers) {
    std::memset(buffers.backBuffer, 0, FrameBytes);
}

void snapshotFrame(FrameBuffers& buffers) {
    std::memcpy(buffers.undoBuffer, buffers.backBuffer, FrameBytes);
}

} // namespace tervok
