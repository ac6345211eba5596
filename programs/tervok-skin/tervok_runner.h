#pragma once
// How tervok-skin paint runs tervok: in this process, on the SDL window, or
// headless from a replay script; no other program is looked for or started.

#include "tools/skin/skin_command.h"

namespace tervok {

// tervok opens modelFile, the copy, and names it by modelName, the model's
// own name, in its title and its messages; it follows follow.png where given.
int runTervokForPaint(const char* modelFile, const char* modelName, const char* replayScript,
                      const char* modelPath, bool large, const PaintFollow& follow);

} // namespace tervok
