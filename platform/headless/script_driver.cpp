#include "platform/headless/script_driver.h"

#include "machine/scan_codes.h"

namespace tervok {
namespace {

// Before the program uploads its palette the display's colours are all black;
// the program uploads it before its first pass, where shots begin.
constexpr PaletteTable NoPalette = {};

} // namespace

ScriptDriver::ScriptDriver(const ReplayScript& script, HeadlessPlatform& platform,
                           ShotWriter writeShot)
    : script_(script), platform_(platform), writeShot_(std::move(writeShot)) {
    platform_.drivenBy(this);
}

void ScriptDriver::beginPass() {
    if (ended_) {
        return;
    }
    if (passesLeft_ > 0) {
        --passesLeft_;
        return;
    }
    const MouseReading resting = platform_.mouse;
    while (next_ < script_.commands.size()) {
        const ScriptCommand& command = script_.commands[next_++];
        switch (command.kind) {
        case ScriptCommand::Kind::Mouse:
            platform_.mouse = command.mouse;
            break;
        case ScriptCommand::Kind::Key:
            // Only the newest byte counts, as with the keyboard itself.
            platform_.scanCode = command.key;
            break;
        case ScriptCommand::Kind::Shot:
            if (!takeShot(command)) {
                platform_.mouse = resting;
                return;
            }
            break;
        case ScriptCommand::Kind::Pass:
            passesLeft_ = command.passes - 1;
            return;
        }
    }
    // No pass is asked for any more: this pass must change nothing.
    platform_.mouse = resting;
    endRun();
}

void ScriptDriver::awaitAnswer() {
    if (ended_) {
        return;
    }
    while (next_ < script_.commands.size()) {
        const ScriptCommand& command = script_.commands[next_++];
        switch (command.kind) {
        case ScriptCommand::Kind::Mouse:
            // The pointer moves; the mouse is not polled until the next pass.
            platform_.mouse = command.mouse;
            break;
        case ScriptCommand::Kind::Key:
            // The question looks at every byte: hand each one over.
            platform_.scanCode = command.key;
            return;
        case ScriptCommand::Kind::Shot:
            if (!takeShot(command)) {
                return;
            }
            break;
        case ScriptCommand::Kind::Pass:
            fail(command.line, "pass while the save question waits for Y or N");
            return;
        }
    }
    endRun();
}

bool ScriptDriver::takeShot(const ScriptCommand& command) {
    const PaletteTable* palette = platform_.uploadedPalette;
    std::string reason;
    if (writeShot_(command.file, platform_.lastFrame, palette != nullptr ? *palette : NoPalette,
                   reason)) {
        return true;
    }
    fail(command.line, "cannot write " + command.file + (reason.empty() ? "" : ": " + reason));
    return false;
}

void ScriptDriver::fail(int line, std::string message) {
    failure_ = ScriptError{line, std::move(message)};
    endRun();
}

// As Escape: the question, if it waits, ends without a save, and the pass
// stops at its Escape step.
void ScriptDriver::endRun() {
    ended_ = true;
    platform_.scanCode = Scan::Escape;
    platform_.ended = true;
}

} // namespace tervok
