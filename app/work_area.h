#pragma once
// The program's one large allocation and the fixed places of its buffers.

#include <cstddef>
#include <cstdint>

#include "model/base_vertices.h"
#include "machine/frame.h"
#include "screen/frame_buffers.h"

namespace tervok {

inline constexpr std::size_t WorkAreaBytes = 307200;
inline constexpr int BaseVertexCapacity = 6826;

struct WorkArea {
    // The BackBuffer's 200 rows, then the 16 hidden rows below them: one array,
    // so that a sprite running past row 199 stays inside it.
    std::uint8_t backBuffer[FrameBytes + HiddenRows * ScreenWidth];
    std::uint8_t undoBuffer[FrameBytes];
    std::uint8_t unused[133120];
    BaseVertex baseVertexStore[BaseVertexCapacity];
    std::uint8_t tail[WorkAreaBytes - 266240 - BaseVertexCapacity * sizeof(BaseVertex)];
};

static_assert(offsetof(WorkArea, backBuffer) == 0);
static_assert(offsetof(WorkArea, undoBuffer) == 69120);
static_assert(offsetof(WorkArea, unused) == 133120);
static_assert(offsetof(WorkArea, baseVertexStore) == 266240);
static_assert(sizeof(WorkArea) == WorkAreaBytes);

// The WorkArea fixes the BackBuffer at offset 0 and the UndoBuffer at 69,120,
// with the 16 hidden rows between them.
inline FrameBuffers setUpBuffers(WorkArea& workArea) {
    return {workArea.backBuffer, workArea.undoBuffer};
}

} // namespace tervok
