#pragma once
// Everything the program asks of the machine: the console, files, the display
// and the input. The windowed program, the page, the headless runs of tests
// and the replay tool each supply one; the rest of the program cannot tell
// which one it runs on. A part of the program that needs less takes only its
// part: the model's load and save take the files, the mouse the input.

#include "machine/console.h"
#include "machine/display.h"
#include "machine/files.h"
#include "machine/input.h"

namespace tervok {

class Platform : public Console, public Files, public Display, public Input {};

} // namespace tervok
