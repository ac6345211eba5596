#pragma once
// What changed in the frame from one pass to the next, row by row, and the
// few rectangles of the frame that the window is told to show again. One
// rectangle around everything that changed would also take in the still
// parts between the model, the cursor and the spin marker; a rectangle per
// row would cost the window system a request for each. So neighbouring rows
// go into one rectangle only where that adds fewer still pixels than another
// rectangle costs.

#include <cstdint>

#include "machine/frame.h"
#include "platform/pure/frame_pixels.h"

namespace tervok {

// Each row's span from its first to its last changed pixel: columns
// [left, right), empty where right is 0.
struct ChangedRows {
    std::int16_t left[ScreenHeight];
    std::int16_t right[ScreenHeight];
};

void findChangedRows(const std::uint8_t* before, const std::uint8_t* after, ChangedRows& rows);

inline constexpr int ChangedRectCapacity = 16;

struct ChangedRects {
    int count = 0;
    FrameArea rects[ChangedRectCapacity];
};

// Rectangles that cover every changed span and no row twice, in order from
// the top; none where nothing changed. `rectCost` is what one more rectangle
// costs, counted in frame pixels drawn for nothing; the last rectangle takes
// in all the rows below once the capacity is reached.
void coverChangedRows(const ChangedRows& rows, int rectCost, ChangedRects& out);

} // namespace tervok
