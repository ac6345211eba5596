#include "screen/painting.h"

#include <cstring>

#include "machine/frame.h"

namespace tervok {
namespace {

// The stroke's points are the centre of the crosshair, 4 pixels right of and
// below the pointer.
constexpr int CursorCentre = 4;

// The strip that picks: x 0..255 by y 191..199, one column wider than the
// drawn bar and reaching below it.
constexpr int PickBelowRow = 190;
constexpr int PickColumns = 256;

StrokePoint cursorCentre(const MouseState& mouse) {
    return {mouse.x + CursorCentre, mouse.y + CursorCentre};
}

void drawStroke(const PaintState& paint, LineState& line, std::uint8_t* frame) {
    line.lineColour = paint.selectedColour;
    drawStrokeLine(
        line, frame,
        {paint.strokeStart.x, paint.strokeStart.y, paint.strokeEnd.x, paint.strokeEnd.y});
}

// Frame rows back into the skin: the BackBuffer for a commit, the UndoBuffer
// for an undo. Skin rows below the frame's 200 are never touched.
void copyFrameToSkin(Model& model, const std::uint8_t* frame) {
    const int width = model.header.Skinwidth;
    const int columns = shownSkinColumns(model);
    std::uint8_t* skin = model.skinPixels();
    for (int t = 0, rows = shownSkinRows(model); t < rows; ++t) {
        std::memcpy(skin + t * width, frame + t * ScreenWidth, columns);
    }
}

} // namespace

void pickColour(PaintState& paint, const MouseState& mouse) {
    // The left button alone; with both held nothing is picked.
    if (mouse.buttons == 1 && mouse.y > PickBelowRow && mouse.x < PickColumns) {
        paint.selectedColour = static_cast<std::uint8_t>(mouse.x);
    }
}

int shownSkinRows(const Model& model) {
    const ModelHeader& header = model.header;
    // A skin wider than any the start-up checks accept has no view.
    if (header.Skinwidth <= 0 || header.Skinwidth > LargeLimits.maxSkinWidth ||
        header.Skinheight <= 0) {
        return 0;
    }
    return header.Skinheight < ScreenHeight ? header.Skinheight : ScreenHeight;
}

int shownSkinColumns(const Model& model) {
    if (shownSkinRows(model) == 0) {
        return 0;
    }
    return model.header.Skinwidth < ScreenWidth ? model.header.Skinwidth : ScreenWidth;
}

void showSkin(const Model& model, FrameBuffers& buffers) {
    const int width = model.header.Skinwidth;
    const int columns = shownSkinColumns(model);
    const std::uint8_t* skin = model.skinPixels();
    for (int t = 0, rows = shownSkinRows(model); t < rows; ++t) {
        std::memcpy(buffers.backBuffer + t * ScreenWidth, skin + t * width, columns);
    }
}

bool skinDiffersFromFrame(const Model& model, const std::uint8_t* frame) {
    const int width = model.header.Skinwidth;
    const int columns = shownSkinColumns(model);
    const std::uint8_t* skin = model.skinPixels();
    for (int t = 0, rows = shownSkinRows(model); t < rows; ++t) {
        if (std::memcmp(skin + t * width, frame + t * ScreenWidth, columns) != 0) {
            return true;
        }
    }
    return false;
}

void commitSkin(Model& model, const FrameBuffers& buffers) {
    copyFrameToSkin(model, buffers.backBuffer);
}

void undoStroke(Model& model, const FrameBuffers& buffers) {
    copyFrameToSkin(model, buffers.undoBuffer);
}

bool paintStroke(PaintState& paint, const MouseState& mouse, LineState& line, FrameBuffers& buffers,
                 Model& model) {
    if (mouse.buttons == 1) {
        if (paint.strokeActive != 1) {
            paint.strokeActive = 1;
            paint.strokeStart = cursorCentre(mouse);
        }
        paint.strokeEnd = cursorCentre(mouse);
        // Drawn over the shown skin only: the next pass starts from a cleared
        // frame, so the line follows the pointer like a rubber band.
        drawStroke(paint, line, buffers.backBuffer);
        return false;
    }

    bool committed = false;
    if (paint.strokeActive != 0) {
        // The snapshot first, so that undo finds the skin as it was before
        // this stroke; the frame holds nothing yet but the skin and the line.
        snapshotFrame(buffers);
        drawStroke(paint, line, buffers.backBuffer);
        commitSkin(model, buffers);
        committed = shownSkinRows(model) > 0;
    }
    paint.strokeActive = 0;
    return committed;
}

} // namespace tervok
