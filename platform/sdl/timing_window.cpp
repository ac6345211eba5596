/*
 * Starts SDL's video and opens one fixed-size window for the object's lifetime, then undoes both
 * in reverse order.
 */
#include "platform/sdl/timing_window.h"

#include <SDL2/SDL.h>

namespace tervok {

TimingWindow::TimingWindow() {
    started_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!started_)
        return;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow("tervok timing", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                               720, 0);
}

TimingWindow::~TimingWindow() {
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    // Tested apart from the window, since SDL may have started though no window could be made.
    if (started_)
        SDL_Quit();
}

} // namespace tervok
