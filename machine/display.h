#pragma once
// The display: the mode, the palette, the frames, and what a window shows
// of the file's state in its title.

#include <cstdint>

#include "machine/palette.h"

namespace tervok {

inline constexpr int TextMode = 0x03;
inline constexpr int GraphicsMode = 0x13;

class Display {
public:
    virtual ~Display() = default;

    // GraphicsMode before the first frame, TextMode after the last.
    // Gives false where no display can be had.
    virtual bool setDisplayMode(int mode) = 0;
    virtual void uploadPalette(const PaletteTable& palette) = 0;
    // Shows the 320×200 frame at once, then holds the pace of 70 passes a second.
    virtual void presentFrame(const std::uint8_t* frame) = 0;
    // Whether the skin has changes not yet saved (a window shows it in its
    // title): told when that changes, and at every change of the skin.
    virtual void showUnsavedChanges(bool unsaved) = 0;
    // The outcome of every save attempt, as the console has it: reason is ""
    // when saved, else the files' problem (a window shows it in its title);
    // note is the console's second line on it ("  WHAT\n"), or "".
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
    virtual void showSaveOutcome(bool saved, const char* reason, const char* note) {}
#pragma GCC diagnostic pop
};

} // namespace tervok
