#pragma once
// The skin view and stroke painting with one level of undo.

#include <cstdint>

#include "model/model.h"
#include "screen/frame_buffers.h"
#include "screen/mouse.h"
#include "view/lines.h"

namespace tervok {

struct StrokePoint {
    std::int32_t x, y;
    friend bool operator==(const StrokePoint&, const StrokePoint&) = default;
};

struct PaintState {
    std::uint8_t selectedColour = 254;
    std::int16_t strokeActive = 0;
    StrokePoint strokeStart = {0, 0};
    StrokePoint strokeEnd = {0, 0};
    friend bool operator==(const PaintState&, const PaintState&) = default;
};

// The colour pick, right after the mouse is polled so that the pass's stroke
// and swatch show the colour picked: the left button alone over the strip
// below the colour bar selects the colour of the column under the pointer.
void pickColour(PaintState& paint, const MouseState& mouse);

// The skin's rows shown in the frame, and the only ones that commit and undo
// write: at most 200, for a taller skin its top rows. 0 for a skin of width or
// height 0 (or wider than any start-up accepts), which shows nothing and
// takes no paint.
int shownSkinRows(const Model& model);
// The columns of those rows shown and painted: at most 320, for a wider skin
// (under --large) its left ones; the texels right of them are kept as read.
int shownSkinColumns(const Model& model);

void showSkin(const Model& model, FrameBuffers& buffers);
// Whether the skin's shown rows differ from the top-left rectangle of a frame
// (the UndoBuffer: the skin as it was before the last stroke).
bool skinDiffersFromFrame(const Model& model, const std::uint8_t* frame);
void commitSkin(Model& model, const FrameBuffers& buffers);
void undoStroke(Model& model, const FrameBuffers& buffers);
// The stroke step of one pass. Gives true when a stroke ended in this pass and
// its skin rectangle was committed (even where no pixel changed value); false
// for a skin that takes no paint.
bool paintStroke(PaintState& paint, const MouseState& mouse, LineState& line, FrameBuffers& buffers,
                 Model& model);

} // namespace tervok
