#pragma once
// The platform without a window, on which the replay tool runs the real
// program: its messages go to standard output and its files to the file
// system, as tervok's do; its display keeps the frame presented last and the
// palette uploaded; its keyboard and mouse are what a driver sets.

#include <cstdint>

#include "machine/frame.h"
#include "machine/palette.h"
#include "machine/platform.h"
#include "platform/system/end_signals.h"
#include "platform/system/system_files.h"

namespace tervok {

// What feeds the input: told as each pass polls the mouse (before the reading
// is taken) and each time the save question waits for the next byte.
class HeadlessDriver {
  public:
    virtual ~HeadlessDriver() = default;
    virtual void mouseAboutToBeRead() = 0;
    virtual void inputAwaited() = 0;
};

class HeadlessPlatform : public Platform {
  public:
    // The devices as plain data: the driver sets the keyboard's newest byte,
    // the mouse and the request to end, and reads the frame and its palette
    // (nullptr before the program uploads one).
    std::uint8_t scanCode = 0;
    MouseReading mouse = {0, 160, 100};
    bool ended = false;
    std::uint8_t lastFrame[FrameBytes] = {};
    const PaletteTable* uploadedPalette = nullptr;

    // The driver outlives the run; without one the first wait for input ends
    // the program, as nobody will ever feed another byte.
    void drivenBy(HeadlessDriver* driver) { driver_ = driver; }

    void print(const char* text) override;
    void waitForKey() override {}
    ReadResult readFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                        std::size_t& bytesRead) override {
        return files_.readFile(name, dest, capacity, bytesRead);
    }
    bool replaceFile(const char* name, const std::uint8_t* data, std::size_t size) override {
        return files_.replaceFile(name, data, size);
    }
    ReadResult readModel(const char* name, std::uint8_t* dest, std::size_t capacity,
                         std::size_t& bytesRead) override {
        return files_.readModel(name, dest, capacity, bytesRead);
    }
    bool writeModel(const char* name, const std::uint8_t* data, std::size_t size) override {
        return files_.writeModel(name, data, size);
    }
    ModelNow readModelNow(std::uint8_t* dest, std::size_t capacity,
                          std::size_t& bytesRead) override {
        return files_.readModelNow(dest, capacity, bytesRead);
    }
    const char* fileProblem() override { return files_.problem(); }
    bool setDisplayMode(int) override { return true; }
    void uploadPalette(const PaletteTable& palette) override { uploadedPalette = &palette; }
    void presentFrame(const std::uint8_t* frame) override;
    void showUnsavedChanges(bool) override {}
    void installKeyboardHandler() override {}
    void restoreKeyboardHandler() override {}
    std::uint8_t lastScanCode() override { return scanCode; }
    void waitForInput() override;
    // Nothing here closes the program; the driver ends it through ended, and
    // the system through the end signals, where the program catches them.
    bool quitRequested() override { return false; }
    bool endRequested() override { return ended || EndSignals::received() != 0; }
    MouseReading readMouse() override;

  private:
    SystemFiles files_;
    HeadlessDriver* driver_ = nullptr;
};

} // namespace tervok
