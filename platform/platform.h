#pragma once
// Everything the program asks of the machine: the console, files, the display,
// the keyboard and the mouse. The windowed program, the headless runs of tests
// and the replay tool each supply one; the rest of the program cannot tell
// which one it runs on.

#include <cstddef>
#include <cstdint>

namespace tervok {

struct PaletteTable;

// The mouse as the device reports it, before the program stores MouseState.
struct MouseReading {
    std::uint16_t buttons; // bit 0 left, bit 1 right
    std::int16_t x;        // 0..319
    std::int16_t y;        // 0..199
};

enum class ReadResult {
    Ok,
    CannotOpen, // no such file, or it cannot be read
    TooLarge,   // longer than the store: nothing was read
};

inline constexpr int TextMode = 0x03;
inline constexpr int GraphicsMode = 0x13;

class Platform {
public:
    virtual ~Platform() = default;

    // Console: one line of text to standard output (the text carries its own
    // line break), and a wait for one key press, discarded.
    virtual void print(const char* text) = 0;
    virtual void waitForKey() = 0;

    // Files: read a whole file into dest; replace a file's contents so that it
    // is at every moment either the old or the new file. replaceFile gives
    // false, with the original untouched, on any failure.
    virtual ReadResult readFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                                std::size_t& bytesRead) = 0;
    virtual bool replaceFile(const char* name, const std::uint8_t* data, std::size_t size) = 0;

    // The model file: read as readFile reads, and held where the read found it
    // (its folder and its final name, past any symbolic links), so that
    // writeModel replaces that file and no other, whatever has been put in
    // its name's way since. A platform without such a hold reads and replaces
    // by name.
    virtual ReadResult readModel(const char* name, std::uint8_t* dest, std::size_t capacity,
                                 std::size_t& bytesRead) {
        return readFile(name, dest, capacity, bytesRead);
    }
    virtual bool writeModel(const char* name, const std::uint8_t* data, std::size_t size) {
        return replaceFile(name, data, size);
    }
    // Why the last failed read or write of a file failed: the step and the
    // system's reason, e.g. "it is a folder" or "cannot create a file in ro/:
    // Permission denied"; "" where the platform cannot tell.
    virtual const char* fileProblem() { return ""; }

    // Display: GraphicsMode before the first frame, TextMode after the last.
    // Gives false where no display can be had.
    virtual bool setDisplayMode(int mode) = 0;
    virtual void uploadPalette(const PaletteTable& palette) = 0;
    // Shows the 320×200 frame at once, then holds the pace of 70 passes a second.
    virtual void presentFrame(const std::uint8_t* frame) = 0;
    // Whether the skin has changes not yet saved (a window shows it in its
    // title): told when that changes, and at every change of the skin.
    virtual void showUnsavedChanges(bool unsaved) = 0;
    // The outcome of every save attempt, as the console has it: reason is ""
    // when saved, else what fileProblem gave (a window shows it in its title).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
    virtual void showSaveOutcome(bool saved, const char* reason) {}
#pragma GCC diagnostic pop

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
};

} // namespace tervok
