#pragma once
// The platform without a window: frames are kept in memory for the caller,
// key bytes and mouse states are fed by the caller. Tests and the replay tool
// run the real program on it.

#include <cstdint>
#include <functional>
#include <string>

#include "machine/frame.h"
#include "machine/platform.h"
#include "platform/system/system_files.h"
#include "screen/palette.h"

namespace tervok {

class HeadlessPlatform : public Platform {
  public:
    // Console: kept in consoleOutput, or, when asked, written to standard
    // output instead: a long run that echoes must not keep every line too.
    bool echoConsole = false;
    std::string consoleOutput;
    int keyWaits = 0;

    // Display.
    bool displayAvailable = true;
    int displayMode = TextMode;
    int modeSwitches = 0;
    const PaletteTable* uploadedPalette = nullptr;
    std::uint8_t lastFrame[FrameBytes] = {};
    long framesPresented = 0;
    bool unsavedShown = false;
    long unsavedReports = 0; // times the program told of the mark

    // Keyboard and mouse, as the caller sets them.
    bool keyboardInstalled = false;
    std::uint8_t scanCode = 0;
    MouseReading mouse = {0, 160, 100};
    long mouseReads = 0;
    // Close requests not yet seen by the program, one taken at each look; and
    // whether the program must end now.
    int closeRequests = 0;
    bool ended = false;

    // Called after each presented frame, at each wait for input, and as each
    // pass polls the mouse (before the reading is taken), so that a driver can
    // feed the next input. Any of them may stay empty.
    std::function<void(HeadlessPlatform&)> onPresent;
    std::function<void(HeadlessPlatform&)> onWait;
    std::function<void(HeadlessPlatform&)> onReadMouse;

    // Files go to the real file system unless replaced, to inject faults;
    // files.calls may also take failing system calls.
    SystemFiles files;
    std::function<bool(const char*, const std::uint8_t*, std::size_t)> replaceOverride;
    // The outcome of the last save attempt, and how many there were.
    int saveOutcomes = 0;
    bool lastSaveSaved = false;
    char lastSaveReason[FileProblem::Bytes] = {};

    void print(const char* text) override;
    void waitForKey() override { ++keyWaits; }
    ReadResult readFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                        std::size_t& bytesRead) override;
    bool replaceFile(const char* name, const std::uint8_t* data, std::size_t size) override;
    ReadResult readModel(const char* name, std::uint8_t* dest, std::size_t capacity,
                         std::size_t& bytesRead) override;
    bool writeModel(const char* name, const std::uint8_t* data, std::size_t size) override;
    // A replacement's override gives no reason.
    const char* fileProblem() override { return overridden_ ? "" : files.problem(); }
    void showSaveOutcome(bool saved, const char* reason) override;
    bool setDisplayMode(int mode) override;
    void uploadPalette(const PaletteTable& palette) override { uploadedPalette = &palette; }
    void presentFrame(const std::uint8_t* frame) override;
    void showUnsavedChanges(bool unsaved) override {
        unsavedShown = unsaved;
        ++unsavedReports;
    }
    void installKeyboardHandler() override { keyboardInstalled = true; }
    void restoreKeyboardHandler() override { keyboardInstalled = false; }
    std::uint8_t lastScanCode() override { return scanCode; }
    void waitForInput() override;
    bool quitRequested() override;
    bool endRequested() override { return ended; }
    MouseReading readMouse() override;

  private:
    bool overridden_ = false; // the last file call went to replaceOverride
};

} // namespace tervok
