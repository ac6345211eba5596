#pragma once
// Input: the keyboard's scan codes, the mouse, and the requests to close or
// to end that the window and the system make.

#include <cstdint>

namespace tervok {

// The mouse as the device reports it, before the program stores MouseState.
struct MouseReading {
    std::uint16_t buttons; // bit 0 left, bit 1 right
    std::int16_t x;        // 0..319
    std::int16_t y;        // 0..199
};

class Input {
public:
    virtual ~Input() = default;

    // Keyboard: from install to restore, keys reach the program only through
    // lastScanCode, the newest scan code set 1 byte.
    virtual void installKeyboardHandler() = 0;
    virtual void restoreKeyboardHandler() = 0;
    virtual std::uint8_t lastScanCode() = 0;
    // Called between tests while the program waits for a key (the save question):
    // sleeps a little and lets new bytes arrive.
    virtual void waitForInput() = 0;
    // The user asked to close the window (its close button, the window
    // manager): true once for each request. With nothing unsaved the program
    // ends; otherwise it asks whether to save first.
    virtual bool quitRequested() = 0;
    // The program must end now, without saving: the system asked it to (a
    // signal), or its input has ended. Stays true once it is.
    virtual bool endRequested() { return false; }

    // Mouse: the device's reading, once per pass.
    virtual MouseReading readMouse() = 0;

    // Whether this pass looks at a followed picture's file: by default every
    // pass; a platform whose passes run on may look less often (a window and
    // the page twice a second).
    virtual bool followLookDue() { return true; }

    // Called after a pass that changed nothing the passes keep: the next
    // pass, on the same input, would present the same frame and change
    // nothing either. A platform may sleep here until its input may differ
    // (a key, the mouse, a close or an end request) instead of running such
    // passes; by default the passes go on.
    virtual void restUntilInput() {}
};

} // namespace tervok
