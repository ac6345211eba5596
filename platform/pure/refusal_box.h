#pragma once
// A refusal where nobody reads the console: tervok started from a desktop's
// menu or file manager prints why it cannot open the file to a standard
// output that no one sees. There the same lines are also shown in a message
// box, on the desktop the environment names.

#include <array>
#include <cstddef>

namespace tervok {

// errorsToTerminal: whether standard error is a terminal, which a person
// started the program from. display, waylandDisplay, videoDriver: the
// environment's DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER, or null where
// unset. A driver named that shows nothing to a person (dummy, offscreen)
// means that nobody would see a box either.
bool refusalNeedsBox(bool errorsToTerminal, const char* display, const char* waylandDisplay,
                     const char* videoDriver);

// The console's lines before the window opens, which a refusal is made of:
// kept in a fixed store, the lines past it dropped.
class RefusalLines {
  public:
    void add(const char* text);
    // The lines kept, without the last one's line break; empty where none.
    const char* lines();
    bool empty() const { return length_ == 0; }

  private:
    std::array<char, 2048> text_{};
    std::size_t length_ = 0;
};

} // namespace tervok
