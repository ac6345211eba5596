#pragma once
// The platform of the windowed program, on SDL2: one resizable window that
// shows the 320×200 frame with the 4:3 shape of the original screen, the
// keyboard as scan code set 1 bytes, the mouse mapped back to frame pixels,
// and the pace of 70 passes a second.

#include <chrono>
#include <cstdint>
#include <memory>

#include "machine/frame.h"
#include "machine/platform.h"
#include "platform/pure/frame_pixels.h"
#include "platform/pure/fullscreen_key.h"
#include "platform/pure/key_queue.h"
#include "platform/pure/letterbox.h"
#include "platform/pure/mouse_latch.h"
#include "platform/pure/refusal_box.h"
#include "platform/pure/window_title.h"
#include "platform/sdl/pass_clock.h"
#include "platform/sdl/window_presenter.h"
#include "platform/system/end_signals.h"
#include "platform/system/system_files.h"

struct SDL_Window;
union SDL_Event;
struct SDL_KeyboardEvent;

namespace tervok {

class SdlPlatform final : public Platform {
  public:
    // The window's title names the file; its pixels have the shape given
    // (the original screen's 4:3 by default), the window the frame's shape.
    explicit SdlPlatform(const char* fileName, PixelShape shape = PixelShape::Screen);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    void print(const char* text) override;
    void waitForKey() override;
    ReadResult readFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                        std::size_t& bytesRead) override;
    bool replaceFile(const char* name, const std::uint8_t* data, std::size_t size) override;
    ReadResult readModel(const char* name, std::uint8_t* dest, std::size_t capacity,
                         std::size_t& bytesRead) override;
    bool writeModel(const char* name, const std::uint8_t* data, std::size_t size) override;
    ModelNow readModelNow(std::uint8_t* dest, std::size_t capacity,
                          std::size_t& bytesRead) override {
        return files_.readModelNow(dest, capacity, bytesRead);
    }
    const char* fileProblem() override { return files_.problem(); }

    bool setDisplayMode(int mode) override;
    void uploadPalette(const PaletteTable& palette) override;
    void presentFrame(const std::uint8_t* frame) override;
    void showUnsavedChanges(bool unsaved) override;
    void showSaveOutcome(bool saved, const char* reason, const char* note) override;

    void installKeyboardHandler() override;
    void restoreKeyboardHandler() override;
    std::uint8_t lastScanCode() override { return keys_.current(); }
    void waitForInput() override;
    bool quitRequested() override;
    bool endRequested() override { return EndSignals::received() != 0; }
    // The signal that ended the program, or 0: the process exits with 128 + it.
    int endSignal() const { return EndSignals::received(); }

    MouseReading readMouse() override;
    bool followLookDue() override;

    // After a refusal: its lines in a message box too, where nobody reads
    // the console (refusalNeedsBox). It waits until the box is closed.
    void showRefusal();

    // The open window, or null: for tools and tests that look at it.
    SDL_Window* window() const { return window_; }

  private:
    bool startVideo();
    bool openWindow();
    void closeWindow();
    bool pumpEvents(); // gives whether any event came
    void handleEvent(const SDL_Event& event);
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    void toggleFullscreen();
    void updateTitle();

    SystemFiles files_;
    WindowTitle title_;
    PixelShape shape_;
    // What the console said before the first window: a refusal's lines.
    RefusalLines refusal_;
    bool windowOpened_ = false;
    SDL_Window* window_ = nullptr;
    WindowPresenter presenter_;

    KeyQueue keys_;
    bool keyboardInstalled_ = false;
    FullscreenKey fullscreenKey_;

    // The last look at a followed picture's file.
    std::chrono::steady_clock::time_point lastFollowLook_{};

    MouseLatch buttons_;
    bool pointerSeen_ = false;
    int pointerX_ = 0, pointerY_ = 0; // window coordinates
    MouseReading lastMouse_ = {0, 160, 100};

    int closeRequests_ = 0; // not yet seen by the program
    EndSignals signals_;    // caught while the window is open
    PassClock clock_;
};

} // namespace tervok
