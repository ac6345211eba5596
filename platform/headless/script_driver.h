#pragma once
// Runs a replay script on the headless platform: it feeds the pointer and the
// key bytes at the moments the program would see a person's, and writes out
// the presented frames that the script asks for.
//
// The script is read as the program runs. Each pass begins by polling the
// mouse: there the lines up to the next `pass` take effect (pointer, bytes,
// shots of the frame the last pass presented). While the save question
// waits, lines are read one byte at a time until Y or N answers it; a `pass`
// line then is an error. The end of the script, and any error, end the run as
// Escape does: the pass then beginning stops at its Escape step, the pointer
// resting where the last pass had it, so that it changes nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/headless/replay_script.h"

namespace tervok {

class ScriptDriver final : public HeadlessDriver {
  public:
    // Writes the 320×200 frame, shown in the palette, to the file; gives
    // false where it cannot or may not, with the reason in `reason`.
    using ShotWriter = std::function<bool(const std::string& file, const std::uint8_t* frame,
                                          const PaletteTable& palette, std::string& reason)>;

    // Whether a script's copy or remove may change the file; false, with the
    // reason, for a file the run must never touch (the model, by any name).
    using FileGuard = std::function<bool(const std::string& file, std::string& reason)>;

    // Drives the platform until it is destroyed; both must outlive the run.
    // Without a guard, copy and remove touch whatever file they name.
    ScriptDriver(const ReplayScript& script, HeadlessPlatform& platform, ShotWriter writeShot,
                 FileGuard mayChange = {});
    ~ScriptDriver() override { platform_.drivenBy(nullptr); }
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // What ended the run early, if anything did.
    const std::optional<ScriptError>& failure() const { return failure_; }

  private:
    void mouseAboutToBeRead() override { beginPass(); }
    void inputAwaited() override { awaitAnswer(); }
    void beginPass();
    void awaitAnswer();
    bool changeFile(const ScriptCommand& command); // a shot, a copy or a removal
    bool takeShot(const ScriptCommand& command);
    void fail(int line, std::string message);
    void endRun();

    const ReplayScript& script_;
    HeadlessPlatform& platform_;
    ShotWriter writeShot_;
    FileGuard mayChange_;
    std::size_t next_ = 0;
    long passesLeft_ = 0;
    bool ended_ = false;
    std::optional<ScriptError> failure_;
};

} // namespace tervok
