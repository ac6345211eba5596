#pragma once
// The window's picture: each presented frame scaled into the window's own
// image through the letterbox, and the window system told which parts of it
// changed. The window keeps its picture between passes, so a pass draws and
// sends only the rows that changed, in a few rectangles.

#include <cstdint>
#include <memory>

#include "machine/frame.h"
#include "machine/palette.h"
#include "platform/pure/changed_rows.h"
#include "platform/pure/frame_pixels.h"
#include "platform/pure/letterbox.h"

struct SDL_Window;
struct SDL_Surface;

namespace tervok {

class WindowPresenter {
  public:
    explicit WindowPresenter(PixelShape shape = PixelShape::Screen);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // A new window: it shows nothing yet.
    void start();
    // The window goes: what was made for it is freed.
    void stop();
    void setPalette(const PaletteTable& palette);
    // The window has a new size or mode: all of it is drawn again at the
    // next frame. With pictureLost, also while the program waits for a key.
    void windowChanged(bool pictureLost);

    // A pass's frame, in its three steps (apart so that each can be timed):
    // which rows changed since the frame last shown, drawing those into the
    // window's image, sending them to the window system.
    void present(SDL_Window* window, const std::uint8_t* frame) {
        compare(frame);
        if (scale(window))
            upload(window);
    }
    void compare(const std::uint8_t* frame);
    bool scale(SDL_Window* window); // false where nothing is to be sent
    void upload(SDL_Window* window);
    // The frame last shown, whole, where the window lost its picture.
    void redrawIfLost(SDL_Window* window);

    // What one more rectangle costs the window system, counted in frame
    // pixels drawn and sent for nothing. A cost past the frame's 64,000
    // pixels sends one rectangle around all that changed.
    static constexpr int DefaultRectCost = 384;
    void setRectCost(int cost) { rectCost_ = cost; }
    // The rectangles of the frame the last pass drew and sent.
    const ChangedRects& rectsSent() const { return changed_; }

  private:
    SDL_Surface* drawingTarget(SDL_Surface* windowSurface);
    bool fitSurface(SDL_Surface* surface, SDL_Surface* target);

    // The frame last presented: what the window shows.
    struct FrameStore {
        std::uint8_t shown[FrameBytes];
    };
    PixelShape shape_;
    std::unique_ptr<FrameStore> frames_;
    ChangedRows changedRows_{};
    ChangedRects changed_{};
    int rectCost_ = DefaultRectCost;

    // The palette in force as pixels of the window's format, the letterbox
    // of the window's present size, and a 32-bit stand-in for windows whose
    // own pixels are not 8 bits a colour.
    const PaletteTable* palette_ = nullptr;
    PixelTable table_{};
    std::uint32_t tableFormat_ = 0;
    SDL_Surface* shadow_ = nullptr;
    SDL_Surface* lastSurface_ = nullptr;
    SDL_Surface* surface_ = nullptr; // the window's image this pass
    SDL_Surface* target_ = nullptr;  // where this pass draws
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    ScaleMap scaleMap_{};
    bool wholeWindowStale_ = true; // borders to be painted black again
    bool redrawWanted_ = false;    // the window lost its picture
    bool sendWhole_ = false;       // this pass sends the whole window
};

} // namespace tervok
