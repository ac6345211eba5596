/*
 * Turns the text of a replay script into a list of commands, stopping at the first bad line.
 * parseReplayScript cuts the text into lines, splitLine cuts a line into words, and parseCommand
 * picks the parser that checks the words and fills one command. The parsers report through a
 * shared LineParse, whose text is joined with the line number on failure. One fact passes from
 * line to line: whether a pass has been seen, which a shot depends on.
 */
#include "platform/headless/replay_script.h"

#include <charconv>

namespace tervok {
namespace {

using Tokens = std::vector<std::string_view>;

bool isBlank(char c) {
    // The carriage return counts as blank, so a script with CRLF line ends parses like one
    // without.
    return c == ' ' || c == '\t' || c == '\r';
}

// The words of a line up to a comment.
Tokens splitLine(std::string_view line) {
    // The words are views into the script text and hold only as long as it does, so commands copy
    // the file names they keep.
    Tokens tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at])) {
            ++at;
        }
        // A # opens a comment only where a word would start: in "shot a#1" it stays part of the
        // file name.
        if (at == line.size() || line[at] == '#') {
            break;
        }
        std::size_t end = at;
        while (end < line.size() && !isBlank(line[end])) {
            ++end;
        }
        tokens.push_back(line.substr(at, end - at));
        at = end;
    }
    return tokens;
}

// One line's parse: the error text stays empty while all is well.
struct LineParse {
    std::string error;

    // The result is false in every case, so a parser can record its error and leave in one return
    // statement.
    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }
};

// A whole number within [low, high]; hexadecimal with 0x only where allowed.
bool parseNumber(LineParse& parse, std::string_view token, const char* what, long long low,
                 long long high, bool hexAllowed, long long& value) {
    int base = 10;
    std::string_view digits = token;
    // A bare "0x" stays decimal; parsing then stops at the x and the token is refused as not a
    // number.
    if (hexAllowed && digits.size() > 2 && digits[0] == '0' &&
        (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    const char* end = digits.data() + digits.size();
    auto [stop, status] = std::from_chars(digits.data(), end, value, base);
    // from_chars accepts a minus in base 16 as well, so without the last test "0x-5" would be read
    // as -5. Leftover characters are refused here, so "12ab" is not a number, while a run of
    // digits too long for the type goes on to the range message.
    if (status == std::errc::invalid_argument || stop != end || (base == 16 && digits[0] == '-')) {
        return parse.fail(std::string(what) + " '" + std::string(token) + "' is not a number");
    }
    // from_chars leaves value untouched when the number does not fit, so status must be tested
    // before value is compared.
    if (status == std::errc::result_out_of_range || value < low || value > high) {
        return parse.fail(std::string(what) + " " + std::string(token) + " is outside " +
                          std::to_string(low) + ".." + std::to_string(high));
    }
    return true;
}

bool parseMouse(LineParse& parse, const Tokens& tokens, ScriptCommand& command) {
    if (tokens.size() != 4) {
        return parse.fail("mouse needs X Y B");
    }
    long long x, y, buttons;
    if (!parseNumber(parse, tokens[1], "mouse x", 0, 319, false, x) ||
        !parseNumber(parse, tokens[2], "mouse y", 0, 199, false, y) ||
        !parseNumber(parse, tokens[3], "mouse buttons", 0, 65535, false, buttons)) {
        return false;
    }
    command.kind = ScriptCommand::Kind::Mouse;
    // The script gives X Y B, but the reading takes the buttons first. The ranges checked above
    // fit the narrower types, so the casts lose nothing.
    command.mouse = {static_cast<std::uint16_t>(buttons), static_cast<std::int16_t>(x),
                     static_cast<std::int16_t>(y)};
    return true;
}

bool parseKey(LineParse& parse, const Tokens& tokens, ScriptCommand& command) {
    if (tokens.size() != 2) {
        return parse.fail("key needs one byte N");
    }
    long long byte;
    if (!parseNumber(parse, tokens[1], "key", 0, 255, true, byte)) {
        return false;
    }
    command.kind = ScriptCommand::Kind::Key;
    command.key = static_cast<std::uint8_t>(byte);
    return true;
}

bool parsePass(LineParse& parse, const Tokens& tokens, ScriptCommand& command) {
    if (tokens.size() > 2) {
        return parse.fail("pass takes at most one count N");
    }
    long long count = 1;
    // A bare "pass" keeps the count of 1, as parseNumber runs only when there is a second word.
    if (tokens.size() == 2 &&
        !parseNumber(parse, tokens[1], "pass", 1, MaxPassesPerLine, false, count)) {
        return false;
    }
    command.kind = ScriptCommand::Kind::Pass;
    command.passes = static_cast<long>(count);
    return true;
}

bool parseShot(LineParse& parse, const Tokens& tokens, bool passSeen, ScriptCommand& command) {
    if (tokens.size() != 2) {
        return parse.fail("shot needs one file name");
    }
    // The frame a shot writes is one that a pass presented.
    if (!passSeen) {
        return parse.fail("shot before any pass: no frame has been presented yet");
    }
    command.kind = ScriptCommand::Kind::Shot;
    command.file = std::string(tokens[1]);
    return true;
}

// The files a script changes between passes: a paint program's saves.
bool parseFileChange(LineParse& parse, const Tokens& tokens, ScriptCommand& command) {
    // parseCommand sends only copy and remove here, so whatever is not copy is handled as remove.
    if (tokens[0] == "copy") {
        if (tokens.size() != 3) {
            return parse.fail("copy needs FROM TO");
        }
        command.kind = ScriptCommand::Kind::Copy;
        command.from = std::string(tokens[1]);
        command.file = std::string(tokens[2]);
        return true;
    }
    if (tokens.size() != 2) {
        return parse.fail("remove needs one file name");
    }
    command.kind = ScriptCommand::Kind::Remove;
    command.file = std::string(tokens[1]);
    return true;
}

bool parseCommand(LineParse& parse, const Tokens& tokens, bool passSeen, ScriptCommand& command) {
    // Needs at least one word; parseReplayScript skips lines that have none.
    const std::string_view name = tokens[0];
    if (name == "mouse") {
        return parseMouse(parse, tokens, command);
    }
    if (name == "key") {
        return parseKey(parse, tokens, command);
    }
    if (name == "pass") {
        return parsePass(parse, tokens, command);
    }
    if (name == "shot") {
        return parseShot(parse, tokens, passSeen, command);
    }
    if (name == "copy" || name == "remove") {
        return parseFileChange(parse, tokens, command);
    }
    return parse.fail("unknown command '" + std::string(name) + "'");
}

} // namespace

bool parseReplayScript(std::string_view text, ReplayScript& script, ScriptError& error) {
    script.commands.clear();
    bool passSeen = false;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // The last line may lack its line break; at then ends up one past the text, which stops
        // the loop.
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Counted before blank and comment lines are skipped, so the numbers match the lines of
        // the script as written.
        ++lineNumber;
        if (end - at > MaxScriptLineCharacters) {
            error = {lineNumber, "line of " + std::to_string(end - at) +
                                     " characters, longer than the " +
                                     std::to_string(MaxScriptLineCharacters) + " a line may hold"};
            script.commands.clear();
            return false;
        }
        const Tokens tokens = splitLine(text.substr(at, end - at));
        at = end + 1;
        if (tokens.empty()) {
            continue;
        }
        LineParse parse;
        ScriptCommand command;
        command.line = lineNumber;
        if (!parseCommand(parse, tokens, passSeen, command)) {
            error = {lineNumber, parse.error};
            script.commands.clear();
            return false;
        }
        // Set only after the line has parsed, so a pass allows shots on the lines that follow it.
        passSeen = passSeen || command.kind == ScriptCommand::Kind::Pass;
        script.commands.push_back(std::move(command));
    }
    return true;
}

} // namespace tervok
