/*
 * Checks which bytes clearing and snapshotting may touch in a WorkArea. Each test makes its own
 * area and sets up the buffers in it; those that write then fill the whole area with a known byte,
 * run the calls and look separately at the frame, the hidden rows behind it and the undo copy.
 */
#include "app/work_area.h"
#include "screen/frame_buffers.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "screen/overlays.h"

namespace tervok {
namespace {

constexpr std::uint8_t HiddenMark = 0x5A;

struct Buffers {
    // Must stay declared before buffers: members are initialised in declaration order, and
    // setUpBuffers needs the allocated area.
    std::unique_ptr<WorkArea> area = std::make_unique<WorkArea>();
    FrameBuffers buffers = setUpBuffers(*area);
    std::uint8_t* hiddenRows() { return area->backBuffer + FrameBytes; }
};

bool allBytesAre(const std::uint8_t* bytes, std::size_t count, std::uint8_t value) {
    return std::all_of(bytes, bytes + count, [value](std::uint8_t b) { return b == value; });
}

TEST(FrameBuffers, LieAtTheirPlacesInTheWorkArea) {
    Buffers b;
    const auto* base = reinterpret_cast<const std::uint8_t*>(b.area.get());
    EXPECT_EQ(b.buffers.backBuffer - base, 0);
    // 69120 bytes are 216 rows of 320: the frame's 200, then 16 hidden ones.
    EXPECT_EQ(b.buffers.undoBuffer - base, 69120);
}

TEST(FrameBuffers, ClearEmptiesTheFrameOnlyAndLeavesHiddenRowsAndUndo) {
    Buffers b;
    std::memset(b.area.get(), 0xC3, sizeof(WorkArea));
    clearFrame(b.buffers);
    EXPECT_TRUE(allBytesAre(b.buffers.backBuffer, FrameBytes, 0));
    EXPECT_TRUE(allBytesAre(b.hiddenRows(), HiddenRows * ScreenWidth, 0xC3));
    EXPECT_TRUE(allBytesAre(b.buffers.undoBuffer, FrameBytes, 0xC3));
}

TEST(FrameBuffers, SnapshotCopiesTheWholeFrameAndNothingElse) {
    Buffers b;
    std::memset(b.area.get(), 0xC3, sizeof(WorkArea));
    for (int i = 0; i < FrameBytes; ++i) {
        // Neighbouring pixels get different values, so a shifted copy shows.
        b.buffers.backBuffer[i] = static_cast<std::uint8_t>(i * 31 + i / 320);
    }
    // Unlike the 0xC3 fill, so a snapshot one byte too long would put 0x5A at
    // undoBuffer[FrameBytes].
    std::memset(b.hiddenRows(), HiddenMark, HiddenRows * ScreenWidth);
    snapshotFrame(b.buffers);
    EXPECT_EQ(std::memcmp(b.buffers.undoBuffer, b.buffers.backBuffer, FrameBytes), 0);
    EXPECT_TRUE(allBytesAre(b.hiddenRows(), HiddenRows * ScreenWidth, HiddenMark));
    // The bytes after the UndoBuffer stay as they were.
    EXPECT_EQ(b.buffers.undoBuffer[FrameBytes], 0xC3);
}

TEST(FrameBuffers, HiddenRowsNeverReachTheFrameOrASnapshot) {
    Buffers b;
    std::memset(b.area.get(), 0, sizeof(WorkArea));
    // The arrow at the bottom row runs 8 rows into the hidden rows.
    MouseState mouse;
    mouse.x = 150;
    mouse.y = 199;
    drawCursor(b.buffers.backBuffer, mouse);
    // If the arrow left nothing here, the checks below would prove nothing.
    ASSERT_FALSE(allBytesAre(b.hiddenRows(), HiddenRows * ScreenWidth, 0));

    // The next pass: its frame and its snapshot carry nothing of them.
    clearFrame(b.buffers);
    snapshotFrame(b.buffers);
    EXPECT_TRUE(allBytesAre(b.buffers.backBuffer, FrameBytes, 0));
    EXPECT_TRUE(allBytesAre(b.buffers.undoBuffer, FrameBytes, 0));
    EXPECT_FALSE(allBytesAre(b.hiddenRows(), HiddenRows * ScreenWidth, 0));
}

} // namespace
} // namespace tervok
