/*
 * Holds the text that main writes to standard output for a help request, before it opens the
 * window or reads the model. takePixelShape has by then taken --square-pixels out of the leading
 * options, so tervok --square-pixels --help is judged as tervok --help.
 */
#pragma once
// What `tervok --help` prints. Its keys and mouse are those of the README's
// table and of tervok(1); a test compares the three.

namespace tervok {

// Options stand before MODEL because takePixelShape stops at the first argument that does not
// begin with two dashes: in tervok MODEL --square-pixels the option is left among the arguments
// and the shape stays Screen. A name given as ./--help begins with a dot, so it ends that scan as
// well. The two window shapes follow from the 320 by 200 frame: square pixels give 320 to 200,
// which is 16:10, and pixels 1.2 times as tall as wide give 320 to 240, which is 4:3.
inline constexpr char TervokHelpText[] =
    "Usage: tervok [--large] [--square-pixels] MODEL\n"
    "       tervok --help | --version\n"
    "\n"
    "Shows the MDL model file MODEL: its first skin and the model, textured or\n"
    "as a wireframe. Turn and zoom it, paint straight strokes on the skin, pick\n"
    "colours from the bar at the bottom, undo, and save the file back in place,\n"
    "changed only in the painted pixels. Without MODEL it prints its usage line\n"
    "and waits for a key; a file named like an option is given as ./--help.\n"
    "\n"
    "Options:\n"
    "  --large         open models beyond the original's memory: files up to\n"
    "                  16 MB, 4096 vertices, 8192 triangles, skins 512 wide\n"
    "                  (the left 320 columns shown and painted), a first frame\n"
    "                  that is a group (its first picture shown)\n"
    "  -h, --help      print this help\n"
    "  --version       print the program's name and version\n"
    "  --square-pixels show each pixel square, the window the picture's 16:10;\n"
    "                  without it, 4:3 as the original's screen showed it\n"
    "\n"
    "Keys and mouse:\n"
    "  Escape          exit at once (nothing is asked: unsaved paint is lost)\n"
    "  F1              show or hide the help text\n"
    "  F2              toggle textured / wireframe drawing\n"
    "  S               save: answer the question \"Save Mdl Y/N ?\" with Y or N\n"
    "  U               undo the last stroke (one level)\n"
    "  arrow keys      rotate the model\n"
    "  = (or +) / -    zoom: = moves the model farther, - nearer; the keypad's +\n"
    "                  and - too\n"
    "  left button     draw a straight stroke on the skin (it follows the pointer\n"
    "                  and is painted on release); on the bar at the bottom,\n"
    "                  select a colour\n"
    "  right button    spin the model; the farther the pointer from the centre,\n"
    "                  the faster\n"
    "  Alt+Enter       toggle fullscreen\n"
    "\n"
    "S, U, Y, N, = and - are the keys labelled so on the keyboard's layout; the\n"
    "arrows, F1, F2, Escape and Enter are the keys in those places. Closing the\n"
    "window with unsaved paint asks \"Save Mdl Y/N ?\" first.\n"
    "\n"
    "Exit status: 0 after Escape or a close, 255 when the model or the window\n"
    "cannot be had, 128 + the signal's number after SIGINT, SIGTERM or SIGHUP.\n"
    "See tervok(1).\n";

} // namespace tervok
