#include "platform/web/web_platform.h"

#include <emscripten/emscripten.h>

#include "platform/pure/key_event.h"

namespace tervok {
namespace {

// How long one wait for a key sleeps at most when nothing arrives.
constexpr unsigned InputWaitMilliseconds = 10;

// A canvas's ImageData keeps red, green, blue, alpha in that byte order, so
// on WebAssembly's little-endian memory a pixel reads 0xAABBGGRR.
constexpr PixelLayout CanvasLayout = {0, 8, 16, 0xFF000000u};

} // namespace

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

// ---- Display

bool WebPlatform::setDisplayMode(int mode) {
    if (mode == GraphicsMode) {
        if (!canvas_) {
            canvas_ = std::make_unique<CanvasPixels>();
        }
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
}

void WebPlatform::presentFrame(const std::uint8_t* frame) {
    if (!canvas_) {
        return;
    }
    convertFrame(frame, table_, canvas_->pixels);
    page::present(canvas_->pixels);
    clock_.waitForNextPass();
    pumpEvents();
    keys_.advancePass();
}

// ---- Events

void WebPlatform::pumpEvents() {
    for (;;) {
        const int count = page::takeEvents(events_, EventCapacity);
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
        handleKey(record[1], true, record[2] != 0);
        break;
    case Event::KeyUp:
        handleKey(record[1], false, false);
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
        resizeStage(record[1], record[2]);
        break;
    case Event::Close:
        ++closeRequests_;
        break;
    default:
        break;
    }
}

void WebPlatform::handleKey(int usage, bool down, bool repeat) {
    if (!keyboardInstalled_) {
        return;
    }
    queueKeyEvent(keys_, setOneMakeCode(usage), down, repeat);
}

void WebPlatform::pointerAt(int x, int y) {
    pointerSeen_ = true;
    pointerX_ = x;
    pointerY_ = y;
}

// The canvas keeps the frame's 4:3 shape, as large as fits, centred: the
// same letterbox as the window's, so a stage position maps back the same way.
void WebPlatform::resizeStage(int width, int height) {
    fit_ = fitLetterbox(width, height);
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
    emscripten_sleep(InputWaitMilliseconds);
    pumpEvents();
}

// Another file given: this run closes as a window does, asking first where
// the skin has unsaved paint.
bool WebPlatform::quitRequested() {
    return takeCloseRequest(closeRequests_);
}

// ---- Mouse

MouseReading WebPlatform::readMouse() {
    lastMouse_.buttons = pollButtons(buttons_);
    if (pointerSeen_) {
        const FramePoint point = windowToFrame(fit_, pointerX_, pointerY_);
        lastMouse_.x = point.x;
        lastMouse_.y = point.y;
    }
    return lastMouse_;
}

} // namespace tervok
