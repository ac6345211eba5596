#include "platform/sdl/window_presenter.h"

#include <cstring>

#include <SDL2/SDL.h>

namespace tervok {
namespace {

// Pixels we can write directly: four bytes, eight bits for each colour.
bool takesPixelsDirectly(const SDL_PixelFormat& format) {
    return format.BytesPerPixel == 4 && format.Rloss == 0 && format.Gloss == 0 && format.Bloss == 0;
}

PixelLayout layoutOf(const SDL_PixelFormat& format) {
    PixelLayout layout;
    layout.redShift = format.Rshift;
    layout.greenShift = format.Gshift;
    layout.blueShift = format.Bshift;
    layout.opaqueBits = format.Amask;
    return layout;
}

void markWholeFrame(ChangedRows& rows) {
    for (int row = 0; row < ScreenHeight; ++row) {
        rows.left[row] = 0;
        rows.right[row] = ScreenWidth;
    }
}

} // namespace

WindowPresenter::WindowPresenter(PixelShape shape)
    : shape_(shape), frames_(std::make_unique<FrameStore>()) {}

WindowPresenter::~WindowPresenter() {
    stop();
}

void WindowPresenter::start() {
    std::memset(frames_->shown, 0, sizeof frames_->shown);
    lastSurface_ = nullptr;
    wholeWindowStale_ = true;
    redrawWanted_ = false;
}

void WindowPresenter::stop() {
    if (shadow_ != nullptr) {
        SDL_FreeSurface(shadow_);
        shadow_ = nullptr;
    }
    lastSurface_ = nullptr;
}

void WindowPresenter::setPalette(const PaletteTable& palette) {
    palette_ = &palette;
    tableFormat_ = SDL_PIXELFORMAT_UNKNOWN; // rebuilt, and all redrawn, at the next draw
}

void WindowPresenter::windowChanged(bool pictureLost) {
    wholeWindowStale_ = true;
    redrawWanted_ = redrawWanted_ || pictureLost;
}

// Outside the changed spans the kept frame is the new one already: only the
// spans are copied, and a pass whose frame is the same copies nothing.
void WindowPresenter::compare(const std::uint8_t* frame) {
    findChangedRows(frames_->shown, frame, changedRows_);
    for (int row = 0; row < ScreenHeight; ++row) {
        const int left = changedRows_.left[row];
        const int right = changedRows_.right[row];
        if (right > left) {
            const int at = row * ScreenWidth + left;
            std::memcpy(frames_->shown + at, frame + at, static_cast<std::size_t>(right - left));
        }
    }
}

void WindowPresenter::redrawIfLost(SDL_Window* window) {
    if (!redrawWanted_)
        return;
    markWholeFrame(changedRows_);
    if (scale(window))
        upload(window);
}

// Where this pass's pixels go: the window's own surface where its pixels take
// our 32-bit values, else a 32-bit surface of the same size blitted over it.
SDL_Surface* WindowPresenter::drawingTarget(SDL_Surface* windowSurface) {
    if (takesPixelsDirectly(*windowSurface->format)) {
        return windowSurface;
    }
    if (shadow_ == nullptr || shadow_->w != windowSurface->w || shadow_->h != windowSurface->h) {
        SDL_FreeSurface(shadow_);
        shadow_ = SDL_CreateRGBSurfaceWithFormat(0, windowSurface->w, windowSurface->h, 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
    }
    return shadow_;
}

// The letterbox and the pixel table follow the window's image; a change of
// either makes the whole window stale.
bool WindowPresenter::fitSurface(SDL_Surface* surface, SDL_Surface* target) {
    if (surface != lastSurface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
        lastSurface_ = surface;
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        scaleMap_ = makeScaleMap(fitLetterbox(surface->w, surface->h, shape_));
        wholeWindowStale_ = true;
    }
    if (target->format->format != tableFormat_) {
        tableFormat_ = target->format->format;
        table_ = palette_ != nullptr ? makePixelTable(*palette_, layoutOf(*target->format))
                                     : PixelTable{}; // no palette in force yet: black
        wholeWindowStale_ = true;
    }
    return wholeWindowStale_;
}

bool WindowPresenter::scale(SDL_Window* window) {
    redrawWanted_ = false;
    surface_ = SDL_GetWindowSurface(window);
    target_ = surface_ != nullptr ? drawingTarget(surface_) : nullptr;
    if (target_ == nullptr)
        return false;
    sendWhole_ = fitSurface(surface_, target_);
    if (sendWhole_) {
        SDL_FillRect(target_, nullptr, SDL_MapRGB(target_->format, 0, 0, 0));
        markWholeFrame(changedRows_);
        wholeWindowStale_ = false;
    }
    coverChangedRows(changedRows_, rectCost_, changed_);
    if (changed_.count == 0)
        return false; // the same frame again: the window shows it already
    if (SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) != 0)
        return false;
    for (int i = 0; i < changed_.count; ++i) {
        drawFrameScaled(frames_->shown, table_, scaleMap_, changed_.rects[i],
                        static_cast<std::uint32_t*>(target_->pixels), target_->pitch / 4);
    }
    if (SDL_MUSTLOCK(target_))
        SDL_UnlockSurface(target_);
    return true;
}

void WindowPresenter::upload(SDL_Window* window) {
    SDL_Rect rects[ChangedRectCapacity];
    int count = 0;
    for (int i = 0; i < changed_.count; ++i) {
        const WindowRect shown = windowRectOf(scaleMap_, changed_.rects[i]);
        if (shown.width > 0 && shown.height > 0)
            rects[count++] = {shown.x, shown.y, shown.width, shown.height};
    }
    if (target_ != surface_) {
        if (sendWhole_) {
            SDL_BlitSurface(target_, nullptr, surface_, nullptr);
        }
        for (int i = 0; !sendWhole_ && i < count; ++i) {
            SDL_Rect into = rects[i];
            SDL_BlitSurface(target_, &rects[i], surface_, &into);
        }
    }
    if (sendWhole_) {
        SDL_UpdateWindowSurface(window);
    } else if (count > 0) {
        SDL_UpdateWindowSurfaceRects(window, rects, count);
    }
}

} // namespace tervok
