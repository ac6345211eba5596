#pragma once
// The platform of the program in a web browser: the page (page.js, beside
// this file) shows the 320×200 frame on a canvas with the 4:3 shape of the
// original screen, turns its keyboard and pointer events into scan code
// set 1 bytes and frame positions, holds the file the user opened and takes
// the saved one back. The program's loop stays as it is: each pass and each wait for a
// key sleeps, and the browser runs the page meanwhile.

#include <cstdint>
#include <memory>

#include "machine/frame.h"
#include "machine/platform.h"
#include "platform/pure/changed_rows.h"
#include "platform/pure/frame_pixels.h"
#include "platform/pure/fullscreen_key.h"
#include "platform/pure/key_queue.h"
#include "platform/pure/letterbox.h"
#include "platform/pure/mouse_latch.h"
#include "platform/pure/window_title.h"
#include "platform/web/page_calls.h"
#include "platform/web/page_clock.h"

namespace tervok {

class WebPlatform final : public Platform {
  public:
    // The page's title names the file.
    explicit WebPlatform(const char* fileName);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    void print(const char* text) override { page::print(text); }
    void waitForKey() override { page::waitForKey(); }
    ReadResult readFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                        std::size_t& bytesRead) override;
    bool replaceFile(const char* name, const std::uint8_t* data, std::size_t size) override;
    // The run's file, as the page finds it where the user keeps it.
    ModelNow readModelNow(std::uint8_t* dest, std::size_t capacity,
                          std::size_t& bytesRead) override;
    const char* fileProblem() override { return problem_; }

    bool setDisplayMode(int mode) override;
    void uploadPalette(const PaletteTable& palette) override;
    void presentFrame(const std::uint8_t* frame) override;
    void showUnsavedChanges(bool unsaved) override;
    void showSaveOutcome(bool saved, const char* reason, const char* note) override;

    void installKeyboardHandler() override;
    void restoreKeyboardHandler() override { keyboardInstalled_ = false; }
    std::uint8_t lastScanCode() override { return keys_.current(); }
    void waitForInput() override;
    bool quitRequested() override;

    MouseReading readMouse() override;
    // Sleeps until the page has an event, unless the next pass's input
    // already differs from the last one's.
    void restUntilInput() override;

  private:
    // The canvas's pixels, four bytes each, and the frame they show.
    struct CanvasPixels {
        std::uint32_t pixels[FrameBytes];
        std::uint8_t shown[FrameBytes];
    };

    void putChanges(const std::uint8_t* frame);
    void pumpEvents();
    void handleEvent(const std::int32_t* record);
    void handleKey(const std::int32_t* record, bool down);
    void pointerAt(int x, int y);
    void resizeStage(int width, int height, PixelShape shape);

    char problem_[256] = ""; // why the last write failed

    WindowTitle title_;

    std::unique_ptr<CanvasPixels> canvas_;
    bool shownKnown_ = false; // whether canvas_->shown is what the canvas shows
    ChangedRows changedRows_{};
    ChangedRects changed_{};
    std::int32_t areas_[ChangedRectCapacity * 4] = {};
    PixelTable table_{};
    LetterboxFit fit_{};

    KeyQueue keys_;
    bool keyboardInstalled_ = false;
    FullscreenKey fullscreenKey_;

    MouseLatch buttons_;
    bool pointerSeen_ = false;
    int pointerX_ = 0, pointerY_ = 0; // stage coordinates
    MouseReading lastMouse_ = {0, 160, 100};
    // What the pass now running read: an event handled since it polled the
    // mouse is input it has not seen; its byte from the keyboard held
    // throughout (bytes arrive only between passes and in the save question).
    bool eventsSincePoll_ = false;
    std::uint8_t passKey_ = 0;

    int closeRequests_ = 0; // another file given, once for each
    PageClock clock_;

    static constexpr int EventCapacity = 64;
    std::int32_t events_[EventCapacity * page::Event::Fields] = {};
};

} // namespace tervok
