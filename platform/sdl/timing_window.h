#pragma once
// A window of the size the program opens, drawn into without OpenGL as the
// program draws, with no loop behind it: for timing the window's part of a
// pass on its own.

struct SDL_Window;

namespace tervok {

class TimingWindow {
  public:
    TimingWindow(); // window() is null where no window can be opened
    ~TimingWindow();
    TimingWindow(const TimingWindow&) = delete;
    TimingWindow& operator=(const TimingWindow&) = delete;
    SDL_Window* window() const { return window_; }

  private:
    bool started_ = false;
    SDL_Window* window_ = nullptr;
};

} // namespace tervok
