#pragma once
// The headless platform as the tests, benchmarks and fuzzers drive it: the
// console kept in memory, counters of what the program asked of the display
// and the keyboard, hooks that feed the next input, close requests, a display
// that can be missing, and faults injected into the files.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/pure/key_event.h"
#include "platform/system/system_files.h"

namespace tervok {

class TestPlatform : public HeadlessPlatform {
  public:
    // Console: kept in consoleOutput.
    std::string consoleOutput;
    int keyWaits = 0;

    // Display.
    bool displayAvailable = true;
    int displayMode = TextMode;
    int modeSwitches = 0;
    long framesPresented = 0;
    bool unsavedShown = false;
    long unsavedReports = 0; // times the program told of the mark

    // Keyboard and mouse.
    bool keyboardInstalled = false;
    long mouseReads = 0;
    long rests = 0; // passes after which the program would wait for other input
    // Close requests not yet seen by the program, one taken at each look.
    int closeRequests = 0;

    // Called after each presented frame, at each wait for input, and as each
    // pass polls the mouse (before the reading is taken), so that a test can
    // feed the next input. Any of them may stay empty; an empty onWait leaves
    // the wait to the driver, if any, else ends the program.
    std::function<void(TestPlatform&)> onPresent;
    std::function<void(TestPlatform&)> onWait;
    std::function<void(TestPlatform&)> onReadMouse;

    // Files go to the real file system unless replaced, to inject faults;
    // files.calls may also take failing system calls.
    SystemFiles files;
    std::function<bool(const char*, const std::uint8_t*, std::size_t)> replaceOverride;
    // The outcome of the last save attempt, and how many there were.
    int saveOutcomes = 0;
    bool lastSaveSaved = false;
    char lastSaveReason[FileProblem::Bytes] = {};
    std::string lastSaveNote;

    void print(const char* text) override { consoleOutput += text; }
    void waitForKey() override { ++keyWaits; }
    ReadResult readFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                        std::size_t& bytesRead) override {
        overridden_ = false;
        return files.readFile(name, dest, capacity, bytesRead);
    }
    ReadResult readModel(const char* name, std::uint8_t* dest, std::size_t capacity,
                         std::size_t& bytesRead) override {
        overridden_ = false;
        return files.readModel(name, dest, capacity, bytesRead);
    }
    bool replaceFile(const char* name, const std::uint8_t* data, std::size_t size) override {
        return write(name, data, size, &SystemFiles::replaceFile);
    }
    bool writeModel(const char* name, const std::uint8_t* data, std::size_t size) override {
        return write(name, data, size, &SystemFiles::writeModel);
    }
    ModelNow readModelNow(std::uint8_t* dest, std::size_t capacity,
                          std::size_t& bytesRead) override {
        return files.readModelNow(dest, capacity, bytesRead);
    }
    // A replacement's override gives no reason.
    const char* fileProblem() override { return overridden_ ? "" : files.problem(); }
    void showSaveOutcome(bool saved, const char* reason, const char* note) override {
        ++saveOutcomes;
        lastSaveSaved = saved;
        std::snprintf(lastSaveReason, sizeof lastSaveReason, "%s", reason);
        lastSaveNote = note;
    }
    bool setDisplayMode(int mode) override {
        if (mode == GraphicsMode && !displayAvailable) {
            return false;
        }
        displayMode = mode;
        ++modeSwitches;
        return true;
    }
    void presentFrame(const std::uint8_t* frame) override {
        HeadlessPlatform::presentFrame(frame);
        ++framesPresented;
        if (onPresent) {
            onPresent(*this);
        }
    }
    void showUnsavedChanges(bool unsaved) override {
        unsavedShown = unsaved;
        ++unsavedReports;
    }
    void installKeyboardHandler() override { keyboardInstalled = true; }
    void restoreKeyboardHandler() override { keyboardInstalled = false; }
    void waitForInput() override {
        if (onWait) {
            onWait(*this);
        } else {
            HeadlessPlatform::waitForInput();
        }
    }
    bool quitRequested() override { return takeCloseRequest(closeRequests); }
    void restUntilInput() override { ++rests; }
    MouseReading readMouse() override {
        ++mouseReads;
        if (onReadMouse) {
            onReadMouse(*this);
        }
        return HeadlessPlatform::readMouse();
    }

  private:
    using FileWrite = bool (SystemFiles::*)(const char*, const std::uint8_t*, std::size_t);
    // A write goes to replaceOverride where one is set, else to the files.
    bool write(const char* name, const std::uint8_t* data, std::size_t size, FileWrite toFiles) {
        overridden_ = static_cast<bool>(replaceOverride);
        return overridden_ ? replaceOverride(name, data, size) : (files.*toFiles)(name, data, size);
    }

    bool overridden_ = false; // the last file call went to replaceOverride
};

} // namespace tervok
