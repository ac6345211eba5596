/*
 * Holds the text that main hands to requestAnswer and writes to standard output when
 * programRequest finds something other than a run; main then returns 0 without having looked at
 * the model or the script.
 */
#pragma once
// What `tervok-replay --help` prints: the usage and the script's commands.

namespace tervok {

// The usage line stands a second time in main.cpp, printed when the arguments left are not exactly
// two, so a changed option has to be changed in both places. A release adds 128 to the key's code:
// S goes down with key 31 and up with key 159. The 64,000 raw bytes of a shot are 320 columns by
// 200 rows, one byte a pixel.
inline constexpr char ReplayHelpText[] =
    "Usage: tervok-replay [--large] [--follow PNG [--no-fullbright]] MODEL SCRIPT\n"
    "       tervok-replay --help | --version\n"
    "\n"
    "Runs tervok on MODEL without a window, the pointer and keys coming from\n"
    "SCRIPT, and writes the frames the script asks for as pictures. tervok's\n"
    "messages go to standard output, the script's errors to standard error.\n"
    "A script that saves (S, then Y) writes MODEL: run such scripts on a copy.\n"
    "--follow PNG takes the picture PNG into the skin as tervok --follow does,\n"
    "looking at it before every pass.\n"
    "--large opens MODEL as tervok --large does.\n"
    "\n"
    "SCRIPT, one command a line ('#' starts a comment, blank lines are ignored):\n"
    "  mouse X Y B   the pointer at screen pixel (X, Y), X 0..319, Y 0..199,\n"
    "                buttons B (bit 0 left, bit 1 right); it holds until the\n"
    "                next mouse line\n"
    "  key N         the keyboard sends byte N (decimal, or hexadecimal with 0x),\n"
    "                a PC scan code: 1 Escape, 59 F1, 60 F2, 31 S, 21 Y, 49 N,\n"
    "                22 U, 72/80/75/77 the arrows, 13 =, 12 -; a release is the\n"
    "                code + 128\n"
    "  pass [N]      N passes of the program (1 by default), each ending with a\n"
    "                presented frame\n"
    "  shot FILE     the frame presented last: FILE.png as an indexed PNG, any\n"
    "                other name as its 64,000 raw bytes\n"
    "  copy FROM TO  TO replaced by a copy of FROM, as a paint program saves\n"
    "  remove FILE   FILE removed\n"
    "The end of the script ends the run as Escape does.\n"
    "\n"
    "Exit status: tervok's (0 at the end of the script), 255 for a refused\n"
    "model or a script that cannot be read or run. See tervok-replay(1).\n";

} // namespace tervok
