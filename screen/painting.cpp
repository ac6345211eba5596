#include "screen/painting.h"

#include <cstring>

#include "machine/frame.h"

namespace tervok {
namespace {

// The stroke's points are the centre of the crosshair, 4 pixels right of and
// below the pointer.
constexpr int CursorCentre = 4;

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
    std::uint8_t* skin = model.skinPixels();
    for (int t = 0, rows = shownSkinRows(model); t < rows; ++t) {
        std::memcpy(skin + t * width, frame + t * ScreenWidth, width);
    }
}

} // namespace

int shownSkinRows(const Model& model) {
    const ModelHeader& header = model.header;
    // A skin too wide for the frame has no view; the start-up checks refuse
    // such files anyway.
    if (header.Skinwidth <= 0 || header.Skinwidth > ScreenWidth || header.Skinheight <= 0) {
        return 0;
    }
    return header.Skinheight < ScreenHeight ? header.Skinheight : ScreenHeight;
}

void showSkin(const Model& model, FrameBuffers& buffers) {
    const int width = model.header.Skinwidth;
    const std::uint8_t* skin = model.skinPixels();
    for (int t = 0, rows = shownSkinRows(model); t < rows; ++t) {
        std::memcpy(buffers.backBuffer + t * ScreenWidth, skin + t * width, width);
    }
}

bool skinDiffersFromFrame(const Model& model, const std::uint8_t* frame) {
    const int width = model.header.Skinwidth;
    const std::uint8_t* skin = model.skinPixels();
    for (int t = 0, rows = shownSkinRows(model); t < rows; ++t) {
        if (std::memcmp(skin + t * width, frame + t * ScreenWidth, width) != 0) {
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
