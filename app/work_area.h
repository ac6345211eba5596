#pragma once
// The program's one large allocation and the fixed places of its buffers.

#include <cstddef>
#include <cstdint>

#include "model/base_vertices.h"

namespace tervok {

inline constexpr int ScreenWidth = 320;
inline constexpr int ScreenHeight = 200;
inline constexpr int FrameBytes = ScreenWidth * ScreenHeight;
// Rows below the frame that catch the cursor near the bottom edge.
inline constexpr int HiddenRows = 16;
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

} // namespace tervok
