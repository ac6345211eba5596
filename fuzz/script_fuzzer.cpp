// A libFuzzer target: the bytes of a replay script, through the parser that
// tervok-replay runs on every script before anything else. It must never
// crash or read out of bounds; a script it takes must hold only values in
// their ranges, on lines in order, and mean the same when written out again
// and parsed anew; a script it refuses must be left empty, with the number
// of a line the text has and a message that stays on one line.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/headless/replay_script.h"

namespace tervok {
namespace {

// A broken property is a finding: abort so that libFuzzer keeps the input.
void require(bool property) {
    if (!property) {
        std::abort();
    }
}

int lineCount(std::string_view text) {
    int lines = 0;
    for (std::size_t at = 0; at < text.size(); ++lines) {
        const std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A word of its line: no blank in it, and no comment's start.
bool isWord(const std::string& word) {
    if (word.empty() || word[0] == '#') {
        return false;
    }
    for (char c : word) {
        if (isBlank(c)) {
            return false;
        }
    }
    return true;
}

void checkCommand(const ScriptCommand& command, int previousLine, bool passSeen) {
    require(command.line > previousLine);
    switch (command.kind) {
    case ScriptCommand::Kind::Mouse:
        require(command.mouse.x >= 0 && command.mouse.x <= 319);
        require(command.mouse.y >= 0 && command.mouse.y <= 199);
        break;
    case ScriptCommand::Kind::Key:
        break;
    case ScriptCommand::Kind::Pass:
        require(command.passes >= 1 && command.passes <= MaxPassesPerLine);
        break;
    case ScriptCommand::Kind::Shot:
        require(passSeen && isWord(command.file));
        break;
    case ScriptCommand::Kind::Copy:
        require(isWord(command.from) && isWord(command.file));
        break;
    case ScriptCommand::Kind::Remove:
        require(isWord(command.file));
        break;
    }
}

// The script as text again, one command a line, in the plainest form.
std::string writtenOut(const ReplayScript& script) {
    std::string text;
    for (const ScriptCommand& command : script.commands) {
        switch (command.kind) {
        case ScriptCommand::Kind::Mouse:
            text += "mouse " + std::to_string(command.mouse.x) + " " +
                    std::to_string(command.mouse.y) + " " + std::to_string(command.mouse.buttons);
            break;
        case ScriptCommand::Kind::Key:
            text += "key " + std::to_string(command.key);
            break;
        case ScriptCommand::Kind::Pass:
            text += "pass " + std::to_string(command.passes);
            break;
        case ScriptCommand::Kind::Shot:
            text += "shot " + command.file;
            break;
        case ScriptCommand::Kind::Copy:
            text += "copy " + command.from + " " + command.file;
            break;
        case ScriptCommand::Kind::Remove:
            text += "remove " + command.file;
            break;
        }
        text += '\n';
    }
    return text;
}

bool sameCommand(const ScriptCommand& a, const ScriptCommand& b) {
    return a.kind == b.kind && a.mouse.x == b.mouse.x && a.mouse.y == b.mouse.y &&
           a.mouse.buttons == b.mouse.buttons && a.key == b.key && a.passes == b.passes &&
           a.file == b.file && a.from == b.from;
}

void checkTaken(const ReplayScript& script, std::string_view text) {
    int previousLine = 0;
    bool passSeen = false;
    for (const ScriptCommand& command : script.commands) {
        checkCommand(command, previousLine, passSeen);
        previousLine = command.line;
        passSeen = passSeen || command.kind == ScriptCommand::Kind::Pass;
    }
    require(previousLine <= lineCount(text));

    ReplayScript again;
    ScriptError error;
    require(parseReplayScript(writtenOut(script), again, error));
    require(again.commands.size() == script.commands.size());
    for (std::size_t i = 0; i < script.commands.size(); ++i) {
        require(sameCommand(again.commands[i], script.commands[i]));
        require(again.commands[i].line == static_cast<int>(i) + 1);
    }
}

void checkRefused(const ReplayScript& script, const ScriptError& error, std::string_view text) {
    require(script.commands.empty());
    require(error.line >= 1 && error.line <= lineCount(text));
    require(!error.message.empty() && error.message.find('\n') == std::string::npos);
}

} // namespace
} // namespace tervok

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tervok;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReplayScript script;
    ScriptError error;
    if (parseReplayScript(text, script, error)) {
        checkTaken(script, text);
    } else {
        checkRefused(script, error, text);
    }
    return 0;
}
