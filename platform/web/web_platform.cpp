#include "platform/web/web_platform.h"

#include <cstring>

#include "platform/pure/key_event.h"
#include "platform/pure/key_table.h"

namespace tervok {
namespace {

// A canvas's ImageData keeps red, green, blue, alpha in that byte order, so
// on WebAssembly's little-endian memory a pixel reads 0xAABBGGRR.
constexpr PixelLayout CanvasLayout = {0, 8, 16, 0xFF000000u};

// What one more rectangle put on the canvas costs, in pixels put for
// nothing: each put is a call into the browser that copies and marks its
// rectangle, a few microseconds, the time of a few thousand pixels.
constexpr int PutCost = 2000;

} // namespace

WebPlatform::WebPlatform(const char* fileName) : title_(fileName) {
    page::beginRun(title_.text());
}

WebPlatform::~WebPlatform() {
    page::setTitle(ProgramTitle);
}

// ---- Files: the one the user opened on the page.

ReadResult WebPlatform::readFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                                 std::size_t& bytesRead) {
    problem_[0] = '\0';
    std::size_t size = 0;
    switch (page::readFile(name, dest, capacity, &size)) {
    case 0:
        bytesRead = size;
        return ReadResult::Ok;
    case 2:
        bytesRead = size;
        return ReadResult::TooLarge;
    default:
        bytesRead = 0;
        return ReadResult::CannotOpen;
    }
}

bool WebPlatform::replaceFile(const char* name, const std::uint8_t* data, std::size_t size) {
    problem_[0] = '\0';
    return page::writeFile(name, data, size, problem_, sizeof problem_);
}

ModelNow WebPlatform::readModelNow(std::uint8_t* dest, std::size_t capacity,
                                   std::size_t& bytesRead) {
    bytesRead = 0;
    return page::fileNow(dest, capacity, &bytesRead);
}

// ---- Display

bool WebPlatform::setDisplayMode(int mode) {
    if (mode == GraphicsMode) {
        if (!canvas_) {
            canvas_ = std::make_unique<CanvasPixels>();
        }
        shownKnown_ = false;
        page::showCanvas(true);
        pumpEvents(); // the stage's size, for the letterbox
        clock_.start();
        return true;
    }
    if (mode == TextMode) {
        page::showCanvas(false);
        return true;
    }
    return false;
}

void WebPlatform::uploadPalette(const PaletteTable& palette) {
    table_ = makePixelTable(palette, CanvasLayout);
    shownKnown_ = false; // every pixel's colour may have changed
}

void WebPlatform::showUnsavedChanges(bool unsaved) {
    page::showUnsaved(unsaved);
    if (title_.showUnsaved(unsaved)) {
        page::setTitle(title_.text());
    }
}

void WebPlatform::showSaveOutcome(bool saved, const char* reason, const char* note) {
    title_.showSaveOutcome(saved, reason);
    page::setTitle(title_.text());
    page::showSaveOutcome(saved, reason, note);
}

void WebPlatform::presentFrame(const std::uint8_t* frame) {
    if (!canvas_) {
        return;
    }
    putChanges(frame);
    clock_.waitForNextPass();
    pumpEvents();
    keys_.advancePass();
}

// Only what changed since the frame the canvas shows is turned into pixels
// and put: most passes change a few rows (the cursor, the spinning model) or
// none, and a pass that changes nothing puts nothing.
void WebPlatform::putChanges(const std::uint8_t* frame) {
    if (shownKnown_) {
        findChangedRows(canvas_->shown, frame, changedRows_);
        coverChangedRows(changedRows_, PutCost, changed_);
    } else {
        changed_.count = 1;
        changed_.rects[0] = WholeFrame;
    }
    for (int i = 0; i < changed_.count; ++i) {
        const FrameArea& area = changed_.rects[i];
        convertArea(frame, table_, area, canvas_->pixels);
        for (int row = area.top; row < area.bottom; ++row) {
            const int start = row * ScreenWidth + area.left;
            std::memcpy(canvas_->shown + start, frame + start,
                        static_cast<std::size_t>(area.right - area.left));
        }
        std::int32_t* out = &areas_[i * 4];
        out[0] = area.left;
        out[1] = area.top;
        out[2] = area.right;
        out[3] = area.bottom;
    }
    shownKnown_ = true;
    page::present(canvas_->pixels, areas_, changed_.count);
}

// ---- Events

void WebPlatform::pumpEvents() {
    for (;;) {
        const int count = page::takeEvents(events_, EventCapacity);
        eventsSincePoll_ = eventsSincePoll_ || count > 0;
        for (int i = 0; i < count; ++i) {
            handleEvent(&events_[i * page::Event::Fields]);
        }
        if (count < EventCapacity) {
            return;
        }
    }
}

void WebPlatform::handleEvent(const std::int32_t* record) {
    namespace Event = page::Event;
    switch (record[0]) {
    case Event::KeyDown:
        handleKey(record, true);
        break;
    case Event::KeyUp:
        handleKey(record, false);
        break;
    case Event::PointerMove:
        pointerAt(record[1], record[2]);
        break;
    case Event::ButtonDown:
        pointerAt(record[2], record[3]);
        pressButton(buttons_, static_cast<std::uint16_t>(record[1]));
        break;
    case Event::ButtonUp:
        pointerAt(record[2], record[3]);
        releaseButton(buttons_, static_cast<std::uint16_t>(record[1]));
        break;
    case Event::StageSize:
        resizeStage(record[1], record[2],
                    record[3] == page::Event::SquarePixels ? PixelShape::Square
                                                           : PixelShape::Screen);
        break;
    case Event::Close:
        ++closeRequests_;
        break;
    default:
        break;
    }
}

void WebPlatform::handleKey(const std::int32_t* record, bool down) {
    const int usage = record[1];
    const bool repeat = down && (record[3] & page::Event::Repeat) != 0;
    switch (fullscreenKey_.take(usage, down, repeat, (record[3] & page::Event::AltHeld) != 0)) {
    case FullscreenKey::Take::Toggle:
        page::toggleFullscreen();
        return;
    case FullscreenKey::Take::Swallow:
        return;
    case FullscreenKey::Take::NotMine:
        break;
    }
    if (!keyboardInstalled_) {
        return;
    }
    // Letters and signs by the symbol on the key, the rest by its place.
    queueKeyEvent(keys_, labelledMakeCode(usage, record[2]), down, repeat);
}

void WebPlatform::pointerAt(int x, int y) {
    pointerSeen_ = true;
    pointerX_ = x;
    pointerY_ = y;
}

// The canvas keeps the frame's 4:3 shape (or, with square pixels, its own
// 16:10), as large as fits, centred: the same letterbox as the window's, so a
// stage position maps back the same way.
void WebPlatform::resizeStage(int width, int height, PixelShape shape) {
    fit_ = fitLetterbox(width, height, shape);
    page::placeCanvas(fit_.x, fit_.y, fit_.width, fit_.height);
}

// ---- Keyboard

void WebPlatform::installKeyboardHandler() {
    keys_ = KeyQueue{};
    keyboardInstalled_ = true;
}

void WebPlatform::waitForInput() {
    // The caller has looked at the current byte: a byte already waiting is
    // its answer at once.
    if (keys_.deliverNow()) {
        return;
    }
    // Nothing else wakes the program while it waits: it sleeps until the
    // page has an event for it.
    page::waitForEvent();
    pumpEvents();
}

// Another file given: this run closes as a window does, asking first where
// the skin has unsaved paint.
bool WebPlatform::quitRequested() {
    return takeCloseRequest(closeRequests_);
}

// ---- Mouse

MouseReading WebPlatform::readMouse() {
    eventsSincePoll_ = false;
    passKey_ = keys_.current();
    lastMouse_.buttons = pollButtons(buttons_);
    if (pointerSeen_) {
        const FramePoint point = windowToFrame(fit_, pointerX_, pointerY_);
        lastMouse_.x = point.x;
        lastMouse_.y = point.y;
    }
    return lastMouse_;
}

// ---- Rest

// A pass that changed nothing would be run again as it was on the same input,
// and the page has nothing to show meanwhile: rather than a timer 70 times a
// second, the program sleeps until the page has an event. The next pass's
// input differs already where an event came since the last poll, a byte
// waits or became current at the pass's end, or a click shorter than a pass
// read as pressed and reads up now.
void WebPlatform::restUntilInput() {
    if (eventsSincePoll_ || keys_.waiting() > 0 || keys_.current() != passKey_ ||
        buttonsToReport(buttons_) != lastMouse_.buttons) {
        return;
    }
    page::waitForEvent();
    // The wait ends between two passes, as presentFrame's does.
    pumpEvents();
    keys_.advancePass();
    // The pass that the event brings begins now.
    clock_.start();
}

} // namespace tervok
