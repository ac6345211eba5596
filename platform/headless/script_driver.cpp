#include "platform/headless/script_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "machine/scan_codes.h"
#include "platform/system/file_bytes.h"

namespace tervok {
namespace {

// Before the program uploads its palette the display's colours are all black;
// the program uploads it before its first pass, where shots begin.
constexpr PaletteTable NoPalette = {};

// Written beside TO and renamed over it, as paint programs save: a look in
// between finds the old file or the new one, and the new one is another
// file (another inode) whatever the clock's grain.
bool copyFile(const ScriptCommand& command, std::string& reason) {
    std::vector<std::uint8_t> bytes;
    if (!readFileBytes(command.from.c_str(), std::size_t{1} << 30, bytes, reason)) {
        reason = "cannot read " + command.from + ": " + reason;
        return false;
    }
    const std::string part = command.file + ".part";
    std::FILE* out = std::fopen(part.c_str(), "wb");
    const bool written = out != nullptr &&
                         std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out == nullptr || std::fclose(out) != 0 || !written ||
        std::rename(part.c_str(), command.file.c_str()) != 0) {
        reason = "cannot write " + command.file + ": " + std::strerror(errno);
        std::remove(part.c_str());
        return false;
    }
    return true;
}

bool removeFile(const ScriptCommand& command, std::string& reason) {
    if (std::remove(command.file.c_str()) != 0) {
        reason = "cannot remove " + command.file + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

ScriptDriver::ScriptDriver(const ReplayScript& script, HeadlessPlatform& platform,
                           ShotWriter writeShot, FileGuard mayChange)
    : script_(script), platform_(platform), writeShot_(std::move(writeShot)),
      mayChange_(std::move(mayChange)) {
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
        case ScriptCommand::Kind::Copy:
        case ScriptCommand::Kind::Remove:
            if (!changeFile(command)) {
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
        case ScriptCommand::Kind::Copy:
        case ScriptCommand::Kind::Remove:
            if (!changeFile(command)) {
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

bool ScriptDriver::changeFile(const ScriptCommand& command) {
    if (command.kind == ScriptCommand::Kind::Shot) {
        return takeShot(command);
    }
    const bool copy = command.kind == ScriptCommand::Kind::Copy;
    std::string reason;
    if (mayChange_ && !mayChange_(command.file, reason)) {
        fail(command.line, (copy ? "cannot write " : "cannot remove ") + command.file + ": " +
                               reason);
        return false;
    }
    if (copy ? copyFile(command, reason) : removeFile(command, reason)) {
        return true;
    }
    fail(command.line, reason);
    return false;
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
