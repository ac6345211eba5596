#include "app/interaction_loop.h"

#include <cstring>

#include "app/model_messages.h"
#include "model/model_file.h"
#include "screen/frame_buffers.h"
#include "screen/overlays.h"
#include "screen/painting.h"
#include "screen/palette.h"
#include "screen/text.h"
#include "view/view_pipeline.h"

namespace tervok {
namespace {

// Quarter degrees: 1440 to a turn, 8 to a key step.
constexpr int FullTurn = 1440;
constexpr int AngleStep = 8;
constexpr int DepthStep = 16;
// depth is a signed 16-bit value: '=' stops here instead of wrapping to a
// negative depth that would put the model behind the viewer.
constexpr int DepthLimit = 32767;
constexpr std::uint8_t ReleaseBit = 0x80;

constexpr std::int16_t QuestionX = 92;
constexpr std::int16_t QuestionY = 110;

// An angle moved by a step smaller than a turn: one correction of each kind
// keeps it within 0..1440 (both ends name the same direction).
std::int16_t wrapAngle(int angle) {
    if (angle < 0) {
        angle += FullTurn;
    }
    if (angle > FullTurn) {
        angle -= FullTurn;
    }
    return static_cast<std::int16_t>(angle);
}

bool keyIs(Platform& platform, std::uint8_t code) {
    return platform.lastScanCode() == code;
}

// The window shows whether the skin differs from the file; it is told only
// when that changes.
void setUnsaved(ProgramState& state, Platform& platform, bool unsaved) {
    if (state.loop.unsavedChanges != unsaved) {
        state.loop.unsavedChanges = unsaved;
        platform.showUnsavedChanges(unsaved);
    }
}

// After a commit or an undo. A click that changed no pixel or a stroke wholly
// off the skin leaves the skin, and so the mark, as they were: the mark
// already tells whether the skin differs from the file. A change of the skin
// is compared with the file's bytes (an undo may lead back to them), and the
// window is told of it even where the mark stays, as it ends the window's
// showing of the last save's outcome.
void noteSkinStep(ProgramState& state, Platform& platform, bool skinChanged) {
    if (!skinChanged) {
        return;
    }
    state.loop.unsavedChanges = differsFromSaved(state.savedSkin, state.model);
    platform.showUnsavedChanges(state.loop.unsavedChanges);
}

std::size_t wholeSkinBytes(const Model& model) {
    return static_cast<std::size_t>(model.header.Skinwidth) *
           static_cast<std::size_t>(model.header.Skinheight);
}

// A followed picture that changed and can be the skin is taken as a stroke
// is: the skin as it was is kept first, whole, rows below the screen too, so
// that U puts it back. A take that changes no pixel keeps the undo as it was,
// so that saving the picture again unchanged loses no stroke's undo. Gives
// whether the skin changed.
bool takeFollowed(ProgramState& state, Platform& platform) {
    Following& following = state.following;
    if (following.picture == nullptr || !platform.followLookDue()) {
        return false;
    }
    std::uint8_t* skin = state.model.skinPixels();
    const FollowTake take = following.picture->look(skin);
    if (take.look == FollowLook::Unchanged) {
        return false;
    }
    platform.print(take.line);
    if (take.look != FollowLook::Taken || take.changed == 0) {
        return false;
    }
    const std::size_t bytes = wholeSkinBytes(state.model);
    std::memcpy(following.before.get(), skin, bytes);
    std::memcpy(skin, take.picture, bytes);
    following.undoPutsBackTake = true;
    noteSkinStep(state, platform, true);
    return true;
}

// U after a take puts back the whole skin as it was before it; after a
// stroke, the snapshot's rectangle.
void undo(ProgramState& state, Platform& platform) {
    Following& following = state.following;
    if (following.undoPutsBackTake) {
        const std::size_t bytes = wholeSkinBytes(state.model);
        std::uint8_t* skin = state.model.skinPixels();
        const bool changes = std::memcmp(skin, following.before.get(), bytes) != 0;
        std::memcpy(skin, following.before.get(), bytes);
        noteSkinStep(state, platform, changes);
        return;
    }
    const bool changes = skinDiffersFromFrame(state.model, state.buffers.undoBuffer);
    undoStroke(state.model, state.buffers);
    noteSkinStep(state, platform, changes);
}

// The toggle keys: each acts once per press, until a release clears the latch.
void toggleKeys(ProgramState& state, Platform& platform) {
    LoopState& loop = state.loop;
    if (loop.keyLatch != 1 && keyIs(platform, Scan::U)) {
        undo(state, platform);
        loop.keyLatch = 1;
    }
    if (loop.keyLatch != 1 && keyIs(platform, Scan::F2)) {
        loop.wireframeMode = static_cast<std::int16_t>(-loop.wireframeMode);
        loop.keyLatch = 1;
    }
    if (loop.keyLatch != 1 && keyIs(platform, Scan::F1)) {
        loop.helpVisible = static_cast<std::int16_t>(-loop.helpVisible);
        loop.keyLatch = 1;
    }
}

// The view keys: held, they act on every pass.
void viewKeys(ViewState& view, Platform& platform) {
    if (keyIs(platform, Scan::Up)) {
        view.angles[0] = wrapAngle(view.angles[0] - AngleStep);
    }
    if (keyIs(platform, Scan::Down)) {
        view.angles[0] = wrapAngle(view.angles[0] + AngleStep);
    }
    if (keyIs(platform, Scan::Left)) {
        view.angles[1] = wrapAngle(view.angles[1] - AngleStep);
    }
    if (keyIs(platform, Scan::Right)) {
        view.angles[1] = wrapAngle(view.angles[1] + AngleStep);
    }
    if (keyIs(platform, Scan::Equals)) {
        const int farther = view.depth + DepthStep;
        view.depth = static_cast<std::int16_t>(farther < DepthLimit ? farther : DepthLimit);
    }
    if (keyIs(platform, Scan::Minus) && view.depth >= DepthStep) {
        view.depth = static_cast<std::int16_t>(view.depth - DepthStep);
    }
}

// The model's drawing, textured or wireframe: each drawing transforms the
// vertices itself.
void drawModel(ProgramState& state) {
    std::uint8_t* frame = state.buffers.backBuffer;
    const BaseVertex* store = state.baseVertexStore();
    if (state.loop.wireframeMode == 1) {
        drawWireframe(state.pipeline, frame, store, state.model);
        drawVertexDots(state.pipeline, frame, store, state.model);
    } else {
        drawTexturedModel(state.pipeline, frame, store, state.model);
    }
}

// Writes the paint into the file; on success the file holds the shown skin.
// The console says how it went, and the window shows it. A save refused for
// another program's change keeps the paint; S then Y again replaces it.
bool save(ProgramState& state, Platform& platform) {
    ModelMessage message;
    const SaveResult result = saveModelFile(state.model.image, state.disk,
                                            paintableSpan(state.savedSkin, state.model), platform, message);
    printMessage(platform, message);
    const bool saved = savedToDisk(result);
    const char* reason = result == SaveResult::ChangedOnDisk ? ChangedOnDiskReason
                                                             : platform.fileProblem();
    platform.showSaveOutcome(saved, saved ? "" : reason, message.reason);
    if (!saved) {
        return false;
    }
    rememberSavedSkin(state.savedSkin, state.model);
    setUnsaved(state, platform, false);
    return true;
}

// How the save question on S went: whether it was asked, and whether a
// close request came while it waited (answered with Escape's test, which
// comes next).
struct Question {
    bool asked;
    bool closeWaiting;
};

Question saveQuestion(ProgramState& state, Platform& platform) {
    if (!keyIs(platform, Scan::S)) {
        return {false, false};
    }
    const Answer answer = promptSave(state, platform);
    if (answer == Answer::Yes) {
        save(state, platform);
    }
    return {true, answer == Answer::Close};
}

// A close request. With nothing unsaved the program ends at once; else it
// asks as S does: Y saves and ends, unless the save fails (its message
// printed, the program goes on); N, a second close or a request to end end
// it without saving, so that nobody is kept in by the question.
bool staysOpenAfterClose(ProgramState& state, Platform& platform) {
    if (!state.loop.unsavedChanges) {
        return false;
    }
    return promptSave(state, platform) == Answer::Yes && !save(state, platform);
}

// The spin: the right button alone turns the model by half the pointer's
// offset from the centre. The halving is an arithmetic shift (the floor), so
// x 159 turns by -1 where a division would give 0.
void spin(ProgramState& state) {
    const MouseState& mouse = state.mouse;
    if (mouse.buttons != 2) {
        return;
    }
    std::int16_t* angles = state.pipeline.view.angles;
    angles[0] = wrapAngle(angles[0] + (mouse.dx >> 1));
    angles[1] = wrapAngle(angles[1] + (mouse.dy >> 1));
    drawSpinMarker(state.buffers.backBuffer);
}

// What the passes keep from one to the next, but for the model and its
// file, which only a commit, an undo or the save question change (an undo
// only with the latch's change). Everything else a pass works out afresh.
struct KeptState {
    MouseState mouse;
    PaintState paint;
    ViewState view;
    LineState line;
    TextState text;
    LoopState loop;
    friend bool operator==(const KeptState&, const KeptState&) = default;
};

KeptState keptState(const ProgramState& state) {
    return {state.mouse, state.paint, state.pipeline.view, state.pipeline.line, state.text,
            state.loop};
}

} // namespace

bool runPass(ProgramState& state, Platform& platform) {
    FrameBuffers& buffers = state.buffers;
    std::uint8_t* frame = buffers.backBuffer;
    const KeptState before = keptState(state);
    // A take comes before the skin is shown, so that this pass shows it and a
    // stroke held meanwhile commits over it. modelTouched: a take, a commit,
    // or a question that may have saved.
    bool modelTouched = takeFollowed(state, platform);

    clearFrame(buffers);
    pollMouse(state.mouse, platform);
    pickColour(state.paint, state.mouse);
    showSkin(state.model, buffers);
    // The commit comes before anything but the skin and the stroke is drawn,
    // so nothing else ever reaches the skin.
    if (paintStroke(state.paint, state.mouse, state.pipeline.line, buffers, state.model)) {
        // The snapshot holds the skin as it was before this stroke.
        noteSkinStep(state, platform, skinDiffersFromFrame(state.model, buffers.undoBuffer));
        state.following.undoPutsBackTake = false;
        modelTouched = true;
    }
    drawSkinVertexDots(frame, state.model);
    toggleKeys(state, platform);
    viewKeys(state.pipeline.view, platform);
    drawModel(state);
    const Question question = saveQuestion(state, platform);
    modelTouched = modelTouched || question.asked;
    // Escape, and the requests to end that the window and the system make.
    if (keyIs(platform, Scan::Escape) || platform.endRequested()) {
        return false;
    }
    if (question.closeWaiting || platform.quitRequested()) {
        if (!staysOpenAfterClose(state, platform)) {
            return false;
        }
        modelTouched = true;
    }
    drawColourBar(frame, state.paint.selectedColour);
    drawCursor(frame, state.mouse);
    spin(state);
    if (state.loop.helpVisible == 1) {
        drawHelpOverlay(state.text, frame);
    }
    if ((platform.lastScanCode() & ReleaseBit) != 0) {
        state.loop.keyLatch = 0;
    }
    platform.presentFrame(frame);
    // Each pass is worked out from what the passes keep, the model and the
    // input alone. One that changed none of the first two would, on the same
    // input, be run again exactly, frame and all: the platform may wait for
    // other input instead.
    if (!modelTouched && keptState(state) == before) {
        platform.restUntilInput();
    }
    return true;
}

void runInteractionLoop(ProgramState& state, Platform& platform) {
    while (runPass(state, platform)) {
    }
    platform.restoreKeyboardHandler();
}

Answer promptSave(ProgramState& state, Platform& platform) {
    std::uint8_t* frame = state.buffers.backBuffer;
    state.text.textColour = TextColour;
    state.text.textX = QuestionX;
    state.text.textY = QuestionY;
    drawText(state.text, frame, "Save Mdl Y/N ?");
    platform.presentFrame(frame);
    // Only Y and N answer; Escape too is ignored.
    for (;;) {
        if (keyIs(platform, Scan::Y)) {
            return Answer::Yes;
        }
        if (keyIs(platform, Scan::N)) {
            return Answer::No;
        }
        if (platform.endRequested()) {
            return Answer::End;
        }
        if (platform.quitRequested()) {
            return Answer::Close;
        }
        platform.waitForInput();
    }
}

} // namespace tervok
