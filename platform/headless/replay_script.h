#pragma once
// The script that drives a headless run in place of a person: where the
// pointer is, which bytes the keyboard sends, how many passes run, and which
// presented frames are written out. One command a line:
//
//   mouse X Y B   the pointer at (X, Y), X 0..319, Y 0..199, buttons word B
//   key N         the keyboard sends byte N (decimal, or hexadecimal with 0x)
//   pass [N]      N passes of the loop, 1 when N is left out
//   shot FILE     the frame presented last, written to FILE
//   copy FROM TO  TO replaced by a copy of FROM, as a paint program saves a
//                 picture (a new file renamed over TO)
//   remove FILE   FILE removed
//
// '#' begins a comment that runs to the end of the line; blank lines are
// ignored. The whole text is read and checked before anything runs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/input.h"

namespace tervok {

inline constexpr long MaxPassesPerLine = 1000000000;
// The characters of a line before its line break.
inline constexpr std::size_t MaxScriptLineCharacters = 4096;

struct ScriptCommand {
    enum class Kind { Mouse, Key, Pass, Shot, Copy, Remove };
    Kind kind = Kind::Pass;
    int line = 0;            // 1-based line number in the script
    MouseReading mouse = {}; // Mouse
    std::uint8_t key = 0;    // Key
    long passes = 0;         // Pass: 1..MaxPassesPerLine
    std::string file;        // Shot, Remove; Copy: TO
    std::string from;        // Copy
};

struct ReplayScript {
    std::vector<ScriptCommand> commands;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Parses the whole text. Gives false, with the first bad line's number and
// what is wrong with it, for a line that does not parse, a value out of range
// or a line longer than MaxScriptLineCharacters; the script is then left
// empty.
bool parseReplayScript(std::string_view text, ReplayScript& script, ScriptError& error);

} // namespace tervok
